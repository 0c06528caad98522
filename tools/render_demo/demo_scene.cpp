/*
 * Builds a fixed scene for the renderer and queues a 2D overlay to go over it. One grid of heights
 * feeds both the ground mesh and the splat map, so the rock colour follows the slopes of the mesh.
 * BuildDemoScene uploads meshes, materials and textures through the Renderer and gathers their
 * handles, with light, cameras, trails and particles, in a Frame. DrawDemoOverlay then uses the
 * mini-map target and ring texture from that result, so it needs the same Renderer and a scene
 * built before it. Images and positions come from plain formulas with no random source, so the
 * scene repeats from run to run.
 */
#include "tools/render_demo/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/primitives.h"

namespace dm::demo {

namespace {
// Applied to a point, the scale comes first, then the turn about y, then the move, so scale is
// along the object's own axes and p stays its final position.
glm::mat4 At(glm::vec3 p, float yawDegrees = 0.0f, glm::vec3 scale = glm::vec3(1.0f)) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
  m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
  return glm::scale(m, scale);
}

// Soft grey value noise around white, tiled over the terrain layers so they are not flat.
PixelImage DetailTexture() {
  PixelImage img;
  img.width = img.height = 64;
  img.rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Unsigned arithmetic, so the large products wrap instead of overflowing.
      const unsigned hash = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
      const float wave =
          0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.39f) * std::cos(static_cast<float>(y) * 0.29f);
      // The hash adds 0 to 13 and the wave at most 14, so grey runs from 226 to 253 and only
      // slightly darkens the layer colours.
      const int g = 226 + static_cast<int>((hash >> 9) % 14) + static_cast<int>(wave * 14.0f);
      std::uint8_t* p = &img.rgba[static_cast<std::size_t>(y * 64 + x) * 4];
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::min(g, 255));
      p[3] = 255;
    }
  return img;
}

// Terrain: flat where the demo objects stand, rolling hills further out.
constexpr int kTerrainSamples = 97;
// 97 samples make 96 cells, so the terrain is 384 units wide and runs from -192 to 192 on both
// axes.
constexpr float kTerrainCell = 4.0f;

// Height is zero within 28 units of the origin and reaches the full hills at 88. Squaring the ramp
// lets the ground leave the flat without a crease: at distance 58 the ramp is 0.5 and a quarter of
// the hill height shows. Objects placed at ground level must stay inside the flat circle.
float TerrainHeight(float x, float z) {
  const float d = std::sqrt(x * x + z * z);
  const float ramp = std::clamp((d - 28.0f) / 60.0f, 0.0f, 1.0f);
  const float hills = 9.0f * (0.6f + 0.4f * std::sin(x * 0.045f + 1.3f) * std::cos(z * 0.05f - 0.4f)) +
                      2.5f * std::sin(x * 0.13f) * std::sin(z * 0.11f + 0.7f);
  return ramp * ramp * hills;
}

// Splat weights per sample: R grass, G dirt track, B sand, A rock on slopes.
PixelImage SplatMap(const std::vector<float>& heights) {
  const int n = kTerrainSamples;
  PixelImage img;
  img.width = img.height = n;
  img.rgba.resize(static_cast<std::size_t>(n * n * 4));
  // Must match the offset used when the heights were made, or the colours would slide off the
  // hills.
  const float half = 0.5f * static_cast<float>(n - 1) * kTerrainCell;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const float x = static_cast<float>(c) * kTerrainCell - half, z = static_cast<float>(r) * kTerrainCell - half;
      // Clamping repeats the border sample, so neighbours of edge cells never index outside the
      // vector.
      const auto h = [&](int cc, int rr) {
        return heights[static_cast<std::size_t>(std::clamp(rr, 0, n - 1) * n + std::clamp(cc, 0, n - 1))];
      };
      // The neighbours are two cells apart, hence the division by twice the cell size; the result
      // is rise per unit of ground.
      const float slope = std::hypot(h(c + 1, r) - h(c - 1, r), h(c, r + 1) - h(c, r - 1)) / (2.0f * kTerrainCell);
      // Rock starts at a slope of 0.18 and is full near 0.35; a slope of 0.28 gives 0.6.
      float rock = std::clamp((slope - 0.18f) * 6.0f, 0.0f, 1.0f);
      // A dirt track curving through the flat, a sandy patch beside it.
      const float track = std::abs(z - 6.0f * std::sin(x * 0.08f) + 5.0f);
      // Full dirt up to 2 units from the track's centre line, fading out at 4.5. Rock takes its
      // share first.
      float dirt = std::clamp(1.0f - (track - 2.0f) / 2.5f, 0.0f, 1.0f) * (1.0f - rock);
      // A patch around (14, -12), full within 5 units and gone at 9. It gets what rock and dirt
      // leave: on the flat, half dirt under full sand gives 0.5 each and no grass.
      float sand = std::clamp(1.0f - (std::hypot(x - 14.0f, z + 12.0f) - 5.0f) / 4.0f, 0.0f, 1.0f) * (1.0f - rock) *
                   (1.0f - dirt);
      const float grass = std::max(0.0f, 1.0f - rock - dirt - sand);
      std::uint8_t* p = &img.rgba[static_cast<std::size_t>((r * n + c) * 4)];
      p[0] = static_cast<std::uint8_t>(grass * 255.0f);
      p[1] = static_cast<std::uint8_t>(dirt * 255.0f);
      p[2] = static_cast<std::uint8_t>(sand * 255.0f);
      p[3] = static_cast<std::uint8_t>(rock * 255.0f);
    }
  return img;
}

// A white ring with soft edges, for the radial gauge.
PixelImage RingTexture() {
  PixelImage img;
  img.width = img.height = 64;
  img.rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // 31.5 is the middle of 64 pixels, which keeps the ring symmetrical.
      const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
      const float d = std::sqrt(dx * dx + dy * dy);
      // The smaller distance to either rim is the alpha, so each edge fades over one pixel: 0 at
      // radius 20, 0.5 at 20.5, 1 from 21 to 30.5, and 0 again at 31.5.
      const float a = std::clamp(std::min(31.5f - d, d - 20.0f), 0.0f, 1.0f);
      std::uint8_t* p = &img.rgba[static_cast<std::size_t>(y * 64 + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(a * 255.0f);
    }
  return img;
}
}  // namespace

DemoScene BuildDemoScene(Renderer& r) {
  DemoScene s;
  std::vector<float> heights;
  // Centres the grid on the origin. The loops store it row by row, z outside and x inside, which
  // is the order SplatMap indexes.
  const float half = 0.5f * static_cast<float>(kTerrainSamples - 1) * kTerrainCell;
  for (int row = 0; row < kTerrainSamples; ++row)
    for (int col = 0; col < kTerrainSamples; ++col)
      heights.push_back(
          TerrainHeight(static_cast<float>(col) * kTerrainCell - half, static_cast<float>(row) * kTerrainCell - half));
  const MeshHandle ground = r.CreateMesh(MakeHeightfield(heights, kTerrainSamples, kTerrainSamples, kTerrainCell));
  const MeshHandle crate = r.CreateMesh(MakeRoundedBox({1.2f, 1.2f, 1.2f}, 0.08f, 2));
  const MeshHandle box = r.CreateMesh(MakeBox({1.0f, 1.0f, 1.0f}));
  const MeshHandle wheel = r.CreateMesh(MakeWheel({}));
  const MeshHandle sphere = r.CreateMesh(MakeSphere(0.7f, 32, 20));
  const MeshHandle cylinder = r.CreateMesh(MakeCylinder(0.35f, 1.6f, 24));
  const MeshHandle capsule = r.CreateMesh(MakeCapsule(0.3f, 1.4f, 24, 8));

  Material groundMat;
  const TextureHandle detail = r.CreateTexture(DetailTexture());
  groundMat.splatMap = r.CreateTexture(SplatMap(heights), {false, false, false});
  // Same order as the splat channels: grass, dirt, sand, rock.
  groundMat.layerColours = {Colour{0.5f, 0.66f, 0.36f, 1.0f}, Colour{0.6f, 0.48f, 0.34f, 1.0f},
                            Colour{0.88f, 0.8f, 0.6f, 1.0f}, Colour{0.56f, 0.55f, 0.53f, 1.0f}};
  groundMat.layerTextures = {detail, detail, detail, detail};
  groundMat.textureScale = glm::vec2(static_cast<float>(kTerrainSamples - 1) / 2.0f);  // a tile per 8 m
  groundMat.specular = 0.0f;
  const MaterialHandle groundM = r.CreateMaterial(groundMat);
  // One Material is edited and registered again for each colour. Specular is raised last, so only
  // chrome gets it.
  Material m;
  m.colour = {0.86f, 0.42f, 0.2f, 1.0f};
  const MaterialHandle orange = r.CreateMaterial(m);
  m.colour = {0.25f, 0.45f, 0.75f, 1.0f};
  const MaterialHandle blue = r.CreateMaterial(m);
  m.colour = {0.93f, 0.86f, 0.55f, 1.0f};
  const MaterialHandle sand = r.CreateMaterial(m);
  m.colour = {1.0f, 1.0f, 1.0f, 1.0f};
  const MaterialHandle white = r.CreateMaterial(m);
  m.colour = {0.9f, 0.9f, 0.92f, 1.0f};
  m.specular = 0.5f;
  const MaterialHandle chrome = r.CreateMaterial(m);
  Material lamp;
  lamp.colour = {1.0f, 0.85f, 0.5f, 1.0f};
  lamp.emission = {1.0f, 0.8f, 0.4f, 1.0f};
  lamp.unlit = true;
  const MaterialHandle lampM = r.CreateMaterial(lamp);

  Frame& f = s.frame;
  f.items.push_back({ground, groundM, glm::mat4(1.0f)});
  f.items.push_back({crate, orange, At({-2.2f, 0.6f, 0.0f}, 20.0f)});
  // The crates are 1.2 high: a centre at 0.6 rests on the ground and one at 1.8 rests on the crate
  // below.
  f.items.push_back({crate, orange, At({-2.0f, 1.8f, 0.1f}, -10.0f)});
  f.items.push_back({crate, blue, At({-3.6f, 0.6f, 1.2f}, 45.0f)});
  f.items.push_back({box, sand, At({3.2f, 0.4f, -1.5f}, 30.0f, {2.0f, 0.8f, 1.0f})});
  f.items.push_back({wheel, white, At({0.6f, 0.5f, 1.4f}, 65.0f)});
  f.items.push_back({wheel, white, At({2.0f, 0.5f, 2.2f}, 80.0f)});
  f.items.push_back({sphere, blue, At({1.4f, 0.7f, -0.6f})});
  f.items.push_back({cylinder, chrome, At({4.8f, 0.8f, 1.0f})});
  f.items.push_back({capsule, sand, At({-0.6f, 0.7f, -2.6f})});
  // A lamp post: 1.6 * 1.9 is about 3.04 high, so its top ends just inside the glowing sphere at
  // 3.2, whose radius is 0.7 * 0.45 = 0.315.
  f.items.push_back({cylinder, chrome, At({-5.5f, 1.5f, -2.5f}, 0.0f, {0.3f, 1.9f, 0.3f})});
  f.items.push_back({sphere, lampM, At({-5.5f, 3.2f, -2.5f}, 0.0f, glm::vec3(0.45f))});
  // A row of crates fading into the fog.
  for (int i = 0; i < 8; ++i)
    f.items.push_back({box, i % 2 ? orange : blue,
                       At({-10.0f + 3.0f * static_cast<float>(i), 0.5f, -12.0f}, 10.0f * static_cast<float>(i))});

  f.sun.direction = {0.6f, -1.0f, -0.3f};
  f.sun.colour = {1.0f, 0.96f, 0.88f, 1.0f};
  f.sun.intensity = 1.05f;
  f.ambient = {0.5f, 0.56f, 0.64f, 1.0f};
  f.groundAmbient = {0.36f, 0.34f, 0.3f, 1.0f};
  f.fog.mode = FogMode::Linear;
  f.fog.colour = {0.74f, 0.83f, 0.9f, 1.0f};
  f.fog.start = 30.0f;
  f.fog.end = 190.0f;
  f.sky.enabled = true;
  // Horizon, lower sky and clear colour all share the fog colour, so ground that fades out by 190
  // meets the sky without a visible edge.
  f.sky.horizon = f.fog.colour;
  f.sky.ground = f.fog.colour;
  f.sky.zenith = {0.36f, 0.57f, 0.85f, 1.0f};
  f.sky.sunDiscDegrees = 2.0f;

  CameraView main;
  // lookAt returns world to camera; SetWorld wants the camera's own pose, hence the inverse.
  main.SetWorld(
      glm::inverse(glm::lookAt(glm::vec3(6.5f, 4.2f, 8.5f), glm::vec3(-0.4f, 0.6f, -0.4f), glm::vec3(0, 1, 0))));
  main.fieldOfView = 50.0f;
  main.nearPlane = 0.1f;
  main.farPlane = 200.0f;
  main.clearColour = f.fog.colour;
  f.cameras.push_back(main);

  // Top-down mini-map into a texture, shown by the overlay.
  s.miniMap = r.CreateRenderTarget(256, 256);
  CameraView map;
  map.orthographic = true;
  map.orthographicSize = 9.0f;
  // Looking straight down, the usual y up would be parallel to the view and lookAt would break
  // down. Using -z puts that side at the top of the map.
  map.SetWorld(glm::inverse(glm::lookAt(glm::vec3(0.0f, 30.0f, 0.0f), glm::vec3(0.0f), glm::vec3(0, 0, -1))));
  map.nearPlane = 1.0f;
  map.farPlane = 60.0f;
  map.target = s.miniMap;
  map.depth = -1;
  // From 30 up, the ground is already at the distance where the fog starts.
  map.fog = false;
  map.clearColour = {0.2f, 0.24f, 0.2f, 1.0f};
  f.cameras.push_back(map);

  // Skid marks curving behind the wheels.
  Trail skid;
  skid.colour = {0.12f, 0.12f, 0.12f, 0.55f};
  // 25 points from the first white wheel at (0.6, 1.4) back to x = -6.4, with the last value
  // falling from 1 to 0 along the strip.
  for (int i = 0; i <= 24; ++i) {
    const float t = static_cast<float>(i) / 24.0f;
    const float x = 0.6f - 7.0f * t, z = 1.4f + 2.5f * std::sin(t * 2.2f);
    skid.points.push_back({{x, 0.0f, z}, {0, 1, 0}, 0.32f, 1.0f - t});
  }
  f.trails.push_back(skid);
  // The first strip was copied by push_back, so moving these points makes a second, parallel one.
  for (TrailPoint& p : skid.points) p.position.z += 0.9f;
  f.trails.push_back(skid);

  // A little dust cloud.
  ParticleBatch dust;
  for (int i = 0; i < 24; ++i) {
    // Steps of 2.4 radians, about 137.5 degrees, spread the puffs round the cloud without lining
    // up; the remainders vary radius, height and size.
    const float a = static_cast<float>(i) * 2.4f;
    const float rr = 0.25f + 0.05f * static_cast<float>(i % 7);
    dust.particles.push_back(
        {{-0.2f + std::cos(a) * rr * 2.0f, 0.25f + 0.04f * static_cast<float>(i % 5), 1.9f + std::sin(a) * rr},
         0.55f + 0.03f * static_cast<float>(i % 4),
         {0.78f, 0.7f, 0.58f, 0.35f},
         a});
  }
  f.particles.push_back(dust);
  s.ring = r.CreateTexture(RingTexture(), {false, false, false});
  return s;
}

// Sizes are written for a 720 pixel high view and scaled by height, so at 1440 they double. Only
// queues quads and text, so it has to run before the Render call that should show them.
void DrawDemoOverlay(Renderer& r, const DemoScene& s, int width, int height) {
  Layer2D& ui = r.Ui();
  const float scale = static_cast<float>(height) / 720.0f;
  // Title on a soft dark band.
  ui.DrawQuad({{0.0f, 24.0f * scale, static_cast<float>(width), 76.0f * scale}, {0.05f, 0.07f, 0.1f, 0.45f}});
  TextStyle title;
  title.font = r.DefaultFont(true);
  title.size = 52.0f * scale;
  title.align = TextAlign2D::Centre;
  title.colour = {1.0f, 1.0f, 1.0f, 1.0f};
  ui.DrawText("DUNMORAVEL", {static_cast<float>(width) * 0.5f, 32.0f * scale}, title, {}, 1);
  TextStyle caption;
  caption.size = 18.0f * scale;
  caption.colour = {0.95f, 0.95f, 0.95f, 0.9f};
  caption.align = TextAlign2D::Right;
  ui.DrawText("render demo", {static_cast<float>(width) - 20.0f * scale, static_cast<float>(height) - 34.0f * scale},
              caption);

  // Mini-map in the corner with a border and a radial fill gauge next to it.
  const float m = 170.0f * scale, pad = 20.0f * scale;
  const RectF map{pad, static_cast<float>(height) - m - pad, m, m};
  // Three pixels wider on each side than the map, whatever the scale.
  ui.DrawQuad({{map.x - 3, map.y - 3, map.w + 6, map.h + 6}, {1, 1, 1, 0.85f}});
  Quad2D mapQuad;
  mapQuad.rect = map;
  mapQuad.texture = r.RenderTargetTexture(s.miniMap);
  mapQuad.order = 1;
  ui.DrawQuad(mapQuad);
  Quad2D gauge;
  // Its bottom edge lines up with the map's.
  gauge.rect = {map.x + map.w + pad, map.y + map.h - 64.0f * scale, 64.0f * scale, 64.0f * scale};
  gauge.colour = {0.95f, 0.6f, 0.2f, 0.95f};
  gauge.texture = s.ring;
  gauge.fill = FillMode::Radial;
  gauge.fillAmount = 0.7f;
  // Copied from the gauge to share its rect and ring, then drawn whole and dark; the gauge is
  // queued after it so the coloured part lies on top.
  Quad2D track = gauge;
  track.colour = {0.1f, 0.1f, 0.1f, 0.5f};
  track.fill = FillMode::None;
  ui.DrawQuad(track);
  ui.DrawQuad(gauge);
  TextStyle percent;
  percent.size = 16.0f * scale;
  percent.align = TextAlign2D::Centre;
  // Fixed text that has to be changed together with fillAmount above.
  ui.DrawText("70%", {gauge.rect.x + gauge.rect.w * 0.5f, gauge.rect.y + gauge.rect.h * 0.5f - 10.0f * scale}, percent);
}

}  // namespace dm::demo
