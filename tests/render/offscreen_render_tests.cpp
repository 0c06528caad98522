// Renders known scenes into an offscreen GL context and checks pixels. Skipped when no GL
// context can be made (no offscreen driver and no display). Renders on this Mesa are
// deterministic, so exact values hold where the maths gives exact values.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "engine/platform/window.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "tests/render/test_gltf.h"

namespace dm {
namespace {

// Renders whole frames at a small fixed size and checks the pixels and counters that come back.
// The suite shares one window, while each test gets its own renderer, cube, camera and frame. A
// typical test adds items or UI quads, calls Draw to render and read back, then samples points
// with Pixel. Image rows count from the top, so tests that look for a world point project it and
// flip y. Settings start at the lowest quality level, and the tests that need shadows or MSAA turn
// them on through SetSettings.
constexpr int kW = 160, kH = 120;

struct Rgb {
  int r, g, b;
};

// Drops alpha. There is no range check here, so x and y must lie inside the image, which matters
// where the position is computed by projection.
Rgb Pixel(const PixelImage& img, int x, int y) {
  const std::uint8_t* p = img.At(x, y);
  return {p[0], p[1], p[2]};
}

// The window is static and outlives each test's renderer, which goes away with the fixture object.
// A renderer therefore never outlives the context it was made with.
class OffscreenRender : public ::testing::Test {
 protected:
  // A failure is stored instead of reported, so that SetUp can skip each test with the reason.
  // release() hands the window to a raw static pointer, and TearDownTestSuite deletes it.
  static void SetUpTestSuite() {
    WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.vsync = false;
    o.resizable = false;
    std::string error;
    window_ = Window::Create(o, &error).release();
    if (!window_) skipReason_ = new std::string(error);
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }

  void SetUp() override {
    // GTEST_SKIP returns from SetUp and the test body does not run, so the code after this can
    // rely on a window. The reason is set whenever the window is null.
    if (!window_) GTEST_SKIP() << "no GL context: " << *skipReason_;
    RenderSettings s = QualityLevel(0);  // no shadows, no MSAA: exact pixels
    std::string error;
    renderer = Renderer::Create(s, &error);
    // A fatal failure in SetUp also keeps the test body from running, so tests use the renderer
    // without checking it.
    ASSERT_TRUE(renderer) << error;
    cube = renderer->CreateMesh(MakeBox({1, 1, 1}));
    frame.sun.direction = {0, 0, -1};  // shines straight into the view
    frame.sun.colour = {1, 1, 1, 1};
    frame.ambient = frame.groundAmbient = {0, 0, 0, 1};
    // The camera sits at z = 5 and looks down -z, so the front face of a unit cube at the origin
    // is 4.5 units away.
    camera.SetWorld(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 5)));
    camera.fieldOfView = 45.0f;
    camera.clearColour = {0.2f, 0.4f, 0.6f, 1.0f};
    // The frame gets a copy. A test that changes `camera` afterwards must store it in
    // frame.cameras[0] again, or the change has no effect.
    frame.cameras.push_back(camera);
  }

  MaterialHandle Solid(Colour c) {
    Material m;
    m.colour = c;
    // A highlight would add to the surface colour and spoil the expected pixel values.
    m.specular = 0.0f;
    return renderer->CreateMaterial(m);
  }
  // The UI layer is emptied by each frame, so a test that draws twice must submit its quads and
  // text again before the second call.
  PixelImage Draw() {
    renderer->Render(frame, kW, kH);
    return renderer->ReadPixels();
  }

  static Window* window_;
  static std::string* skipReason_;
  std::unique_ptr<Renderer> renderer;
  MeshHandle cube;
  Frame frame;
  CameraView camera;
};

Window* OffscreenRender::window_ = nullptr;
std::string* OffscreenRender::skipReason_ = nullptr;

TEST_F(OffscreenRender, ClearColourInTheCornerAndLitColourAtTheCentre) {
  frame.items.push_back({cube, Solid({0.8f, 0.1f, 0.1f, 1}), glm::mat4(1.0f)});
  const PixelImage img = Draw();
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  const Rgb corner = Pixel(img, 2, 2);
  // The clear colour times 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153.
  EXPECT_EQ(corner.r, 51);
  EXPECT_EQ(corner.g, 102);
  EXPECT_EQ(corner.b, 153);
  // Facing the sun head-on with no ambient light, a surface shows its own colour.
  const Rgb centre = Pixel(img, kW / 2, kH / 2);
  // 0.8 * 255 is 204, and 0.1 * 255 is 25.5, which may round either way; the tolerance also covers
  // small shading errors.
  EXPECT_NEAR(centre.r, 204, 2);
  EXPECT_NEAR(centre.g, 26, 2);
  EXPECT_NEAR(centre.b, 26, 2);
}

TEST_F(OffscreenRender, EditingASharedMaterialRecoloursEveryItemUsingIt) {
  const MaterialHandle paint = Solid({0.1f, 0.8f, 0.1f, 1});
  frame.items.push_back({cube, paint, glm::translate(glm::mat4(1.0f), glm::vec3(-1.2f, 0, 0))});
  frame.items.push_back({cube, paint, glm::translate(glm::mat4(1.0f), glm::vec3(1.2f, 0, 0))});
  PixelImage img = Draw();
  // At 4.5 units, with the 45 degrees taken vertically, half the image height (60 pixels) spans
  // about 1.86 units, or 32 pixels per unit. A cube at x = 1.2 has its front face from 0.7 to 1.7,
  // about 23 to 55 pixels from the centre, so 28 lands on it.
  const int left = kW / 2 - 28, right = kW / 2 + 28;
  EXPECT_GT(Pixel(img, left, kH / 2).g, 150);
  EXPECT_GT(Pixel(img, right, kH / 2).g, 150);
  // The edit goes through the pointer to the stored material. Both items hold only the handle, so
  // the next frame shows the new colour without touching them.
  renderer->GetMaterial(paint)->colour = {0.1f, 0.1f, 0.8f, 1};
  img = Draw();
  EXPECT_GT(Pixel(img, left, kH / 2).b, 150);
  EXPECT_GT(Pixel(img, right, kH / 2).b, 150);
  EXPECT_LT(Pixel(img, right, kH / 2).g, 40);
}

TEST_F(OffscreenRender, MirroredItemsShowTheirFrontFaces) {
  const MaterialHandle m = Solid({0.8f, 0.1f, 0.1f, 1});
  // A scale of -1 along one axis reverses the winding of the triangles on screen. Unless the
  // renderer allows for that, face culling would drop the near faces and keep the far ones.
  frame.items.push_back(
      {cube, m, glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(-1.2f, 0, 0)), glm::vec3(-1, 1, 1))});
  frame.items.push_back({cube, m, glm::translate(glm::mat4(1.0f), glm::vec3(1.2f, 0, 0))});
  const PixelImage img = Draw();
  const Rgb mirrored = Pixel(img, kW / 2 - 28, kH / 2), plain = Pixel(img, kW / 2 + 28, kH / 2);
  EXPECT_NEAR(mirrored.r, plain.r, 2);  // lit front face, not the unlit inside of the far side
  EXPECT_GT(mirrored.r, 150);
}

TEST_F(OffscreenRender, ItemsSharingMeshAndMaterialDrawInOneCallAndCullingIsCounted) {
  const MaterialHandle m = Solid({1, 1, 1, 1});
  // A 10 by 10 grid with x and y from -4.5 to 4.5, 25 units from the camera. Half the view height
  // there is about 10 units, so all 100 cubes are in view.
  for (int i = 0; i < 100; ++i)
    frame.items.push_back({cube, m,
                           glm::translate(glm::mat4(1.0f), glm::vec3(static_cast<float>(i % 10) - 4.5f,
                                                                     static_cast<float>(i / 10) - 4.5f, -20))});
  // These stand at z = 10 to 19, behind the camera at z = 5, so they must be culled.
  for (int i = 0; i < 10; ++i)
    frame.items.push_back({cube, m, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 10.0f + static_cast<float>(i)))});
  Draw();
  const RenderStats& s = renderer->Stats();
  EXPECT_EQ(s.drawCalls, 1u);
  EXPECT_EQ(s.itemsDrawn, 100u);
  EXPECT_EQ(s.itemsCulled, 10u);
  // 100 visible cubes of 12 triangles each; the culled ones add nothing.
  EXPECT_EQ(s.triangles, 1200u);
}

TEST_F(OffscreenRender, TextDrawsInkOnlyInsideItsBox) {
  TextStyle style;
  style.size = 18;
  style.colour = {1, 1, 1, 1};
  camera.clearColour = {0, 0, 0, 1};
  frame.cameras[0] = camera;
  // Measured with the same string and style as the draw below, so the box is the one the text
  // should fill.
  const glm::vec2 size = renderer->Ui().MeasureText("DUNMORAVEL", style);
  const glm::vec2 at{10, 40};
  renderer->Ui().DrawText("DUNMORAVEL", at, style);
  const PixelImage img = Draw();
  int inside = 0, outside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool bright = Pixel(img, x, y).r > 128;
      // One pixel of slack on the left and right allows for soft glyph edges; there is none above
      // or below.
      const bool in = x >= at.x - 1 && x <= at.x + size.x + 1 && y >= at.y && y <= at.y + size.y;
      (in ? inside : outside) += bright ? 1 : 0;
    }
  EXPECT_GT(inside, 150);  // ten capital letters at 18 px
  EXPECT_EQ(outside, 0);
  // The layer is cleared after each frame: the next frame has no text.
  const PixelImage next = Draw();
  EXPECT_EQ(Pixel(next, static_cast<int>(at.x + size.x * 0.5f), static_cast<int>(at.y + size.y * 0.5f)).r, 0);
}

TEST_F(OffscreenRender, SortOrderAndClipRectangleApply) {
  Layer2D& ui = renderer->Ui();
  Quad2D top;
  top.rect = {0, 0, 80, 60};
  top.colour = {1, 0, 0, 1};
  top.order = 2;
  // Copying `top` gives both quads the same rectangle, so the order alone decides which colour
  // shows.
  Quad2D bottom = top;
  bottom.colour = {0, 1, 0, 1};
  bottom.order = 1;
  ui.DrawQuad(top);  // submitted first, drawn last (higher order)
  ui.DrawQuad(bottom);
  Quad2D clipped;
  clipped.rect = {80, 0, 80, 120};
  clipped.colour = {1, 1, 1, 1};
  // The quad fills the right half of the image, but the clip leaves only x 80 to 120 and y 0 to
  // 60. The three samples below lie inside it, past its right edge and past its lower edge.
  clipped.clip = {80, 0, 40, 60};
  ui.DrawQuad(clipped);
  const PixelImage img = Draw();
  EXPECT_EQ(Pixel(img, 40, 30).r, 255);
  EXPECT_EQ(Pixel(img, 40, 30).g, 0);
  EXPECT_EQ(Pixel(img, 100, 30).g, 255);  // inside the clip
  EXPECT_EQ(Pixel(img, 140, 30).g, 102);  // right of the clip: clear colour
  EXPECT_EQ(Pixel(img, 100, 90).g, 102);  // below the clip
}

TEST_F(OffscreenRender, RadialFillSweepsClockwiseFromTwelve) {
  Quad2D q;
  q.rect = {40, 20, 80, 80};
  q.colour = {1, 1, 1, 1};
  q.fill = FillMode::Radial;
  // The quad runs from (40, 20) to (120, 100), with its centre at (80, 60). A quarter turn
  // clockwise from twelve covers the upper right, and (100, 40) lies in the middle of that sector,
  // away from its edges. The value 51 in the other samples is the clear colour's red.
  q.fillAmount = 0.25f;
  renderer->Ui().DrawQuad(q);
  const PixelImage img = Draw();
  EXPECT_EQ(Pixel(img, 100, 40).r, 255);  // top-right quarter: filled
  EXPECT_EQ(Pixel(img, 60, 40).r, 51);    // top-left: not yet
  EXPECT_EQ(Pixel(img, 100, 80).r, 51);   // bottom-right: not yet
}

TEST_F(OffscreenRender, CamerasDrawInDepthOrderIntoTheirViewports) {
  CameraView right = camera;
  right.viewport = {0.5f, 0, 0.5f, 1};
  right.clearColour = {1, 1, 0, 1};
  right.depth = 1;
  CameraView full = camera;
  full.clearColour = {0, 0, 0, 1};
  full.depth = 0;
  // Drawn in list order, the full-size camera would come second and its black clear would wipe out
  // the yellow half.
  frame.cameras = {right, full};  // listed out of order
  const PixelImage img = Draw();
  EXPECT_EQ(Pixel(img, 20, 60).r, 0);
  EXPECT_EQ(Pixel(img, 140, 60).r, 255);
  EXPECT_EQ(Pixel(img, 140, 60).g, 255);
  EXPECT_EQ(renderer->Stats().cameras, 2u);
}

TEST_F(OffscreenRender, RenderTargetTextureShowsUprightInTheUi) {
  const RenderTargetHandle rt = renderer->CreateRenderTarget(64, 64);
  ASSERT_TRUE(rt);
  CameraView toTexture = camera;
  toTexture.target = rt;
  // Lower depths draw first, so the texture is filled ahead of the screen camera.
  toTexture.depth = -1;
  toTexture.clearColour = {0, 1, 0, 1};
  frame.cameras.push_back(toTexture);
  // A flat red card across the upper half of the view; the screen camera does not see it.
  Material red;
  red.colour = {1, 0, 0, 1};
  red.unlit = true;
  DrawItem card{cube, renderer->CreateMaterial(red), glm::translate(glm::mat4(1.0f), glm::vec3(0, 1.5f, 0))};
  // The scale is multiplied on the right, so it applies before the move: the card stays centred at
  // y = 1.5 and spans y 0.5 to 2.5, past the top of the view.
  card.model = glm::scale(card.model, glm::vec3(10, 2, 0.1f));
  card.layers = 2;
  // An item is drawn when its layer bits meet the camera's mask. The card has layer bits 2, so
  // mask 1 misses it and mask 2 shows it.
  frame.cameras[0].cullingMask = 1;
  frame.cameras[1].cullingMask = 2;
  frame.items.push_back(card);
  Quad2D q;
  q.rect = {0, 0, 80, 80};
  q.texture = renderer->RenderTargetTexture(rt);
  renderer->Ui().DrawQuad(q);
  const PixelImage img = Draw();
  // Read back directly, the target's texture is upright too.
  const PixelImage picture = renderer->ReadTexture(renderer->RenderTargetTexture(rt));
  ASSERT_EQ(picture.width, 64);
  // Red near the top row and green near the bottom one prove the orientation; a vertical flip
  // would swap the two.
  EXPECT_EQ(Pixel(picture, 32, 4).r, 255);
  EXPECT_EQ(Pixel(picture, 32, 60).g, 255);
  EXPECT_EQ(Pixel(img, 40, 8).r, 255);    // top of the quad: the card
  EXPECT_EQ(Pixel(img, 40, 72).g, 255);   // bottom: the target's clear colour
  EXPECT_EQ(Pixel(img, 120, 60).b, 153);  // outside the quad: the screen camera's clear colour
}

TEST_F(OffscreenRender, SunShadowDarkensTheGroundUnderABox) {
  const MeshHandle ground = renderer->CreateMesh(MakePlane({20, 20}));
  frame.items.push_back({ground, Solid({0.8f, 0.8f, 0.8f, 1}), glm::mat4(1.0f)});
  // The box spans y 1 to 2, and with the sun straight down its shadow falls on the ground within
  // 0.5 of the origin.
  frame.items.push_back({cube, Solid({0.8f, 0.8f, 0.8f, 1}), glm::translate(glm::mat4(1.0f), glm::vec3(0, 1.5f, 0))});
  frame.sun.direction = {0, -1, 0};
  frame.ambient = frame.groundAmbient = {0.3f, 0.3f, 0.3f, 1};
  CameraView above = camera;
  // lookAt returns the world-to-camera matrix, while SetWorld takes the camera's place in the
  // world, hence the inverse. From here the line of sight to the origin passes z = 0.75 at height
  // 1, in front of the box, so the shadowed ground stays visible.
  above.SetWorld(glm::inverse(glm::lookAt(glm::vec3(0, 8, 6), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0))));
  frame.cameras = {above};
  // The ground right under the box, found by projecting the world origin.
  const glm::vec4 clip = above.Projection(static_cast<float>(kW) / kH) * above.view * glm::vec4(0, 0, 0, 1);
  const int px = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kW);
  const int py = static_cast<int>((1.0f - (clip.y / clip.w * 0.5f + 0.5f)) * kH);
  // Drawn before the settings change, so the two images differ only by the shadows.
  const PixelImage lit = Draw();
  RenderSettings s = QualityLevel(0);
  s.shadows = ShadowQuality::Low;
  s.shadowDistance = 20.0f;
  renderer->SetSettings(s);
  const PixelImage shadowed = Draw();
  // With the sun blocked only the ambient light is left, so the drop has to be large and not a
  // rounding difference.
  EXPECT_LT(Pixel(shadowed, px, py).r, Pixel(lit, px, py).r - 60) << "at " << px << "," << py;
  // Open ground far from the box is lit the same either way.
  EXPECT_NEAR(Pixel(shadowed, 5, kH - 5).r, Pixel(lit, 5, kH - 5).r, 2);
  EXPECT_GT(renderer->Stats().shadowDrawCalls, 0u);
}

TEST_F(OffscreenRender, MsaaSmoothsEdgesAfterTheResolve) {
  const MaterialHandle white = Solid({1, 1, 1, 1});
  // Turning about the view axis slants the edges across the pixel grid but leaves the front face
  // square to the sun, so the face itself keeps one shade.
  frame.items.push_back({cube, white, glm::rotate(glm::mat4(1.0f), 0.4f, glm::vec3(0, 0, 1))});
  camera.clearColour = {0, 0, 0, 1};
  frame.cameras[0] = camera;
  // Counts the distinct red levels in the whole image, which grows when edge pixels mix cube and
  // background.
  auto inBetween = [](const PixelImage& img) {
    std::set<int> levels;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) levels.insert(Pixel(img, x, y).r);
    return levels.size();
  };
  const std::size_t hard = inBetween(Draw());
  RenderSettings s = QualityLevel(0);
  s.msaa = 4;
  renderer->SetSettings(s);
  // The count below relies on four samples really being in use: a pixel can then be covered by 0,
  // 1, 2, 3 or 4 of them, which gives five levels.
  ASSERT_EQ(renderer->EffectiveMsaa(), 4);
  const std::size_t smooth = inBetween(Draw());
  EXPECT_LE(hard, 3u);    // background, lit face (plus at most one shading level)
  EXPECT_GE(smooth, 5u);  // coverage steps along the slanted edges
}

TEST_F(OffscreenRender, FogHidesDistantObjects) {
  frame.items.push_back({cube, Solid({1, 0, 0, 1}), glm::mat4(1.0f)});
  frame.fog.mode = FogMode::Linear;
  frame.fog.start = 0.5f;
  // The cube's front face is 4.5 units away, well past the end of the fog, so the fog colour must
  // replace the red completely. It equals the clear colour, so the cube vanishes.
  frame.fog.end = 2.0f;
  frame.fog.colour = {0.2f, 0.4f, 0.6f, 1};
  const PixelImage img = Draw();
  const Rgb c = Pixel(img, kW / 2, kH / 2);
  EXPECT_NEAR(c.r, 51, 1);
  EXPECT_NEAR(c.b, 153, 1);
}

TEST_F(OffscreenRender, RendersAreRepeatableAndScreenshotsDecode) {
  frame.items.push_back({cube, Solid({0.9f, 0.6f, 0.1f, 1}), glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(1, 1, 0))});
  renderer->Ui().DrawText("42", {4, 4}, TextStyle{});
  const PixelImage a = Draw();
  // The text is submitted again because the first frame emptied the layer; without this the second
  // image would lack it.
  renderer->Ui().DrawText("42", {4, 4}, TextStyle{});
  const PixelImage b = Draw();
  EXPECT_EQ(a.rgba, b.rgba);
  const std::string path = (std::filesystem::temp_directory_path() / "dm_render_shot.png").string();
  std::string error;
  ASSERT_TRUE(renderer->SaveScreenshot(path, &error)) << error;
  const std::optional<PixelImage> back = LoadImageFile(path, &error);
  // Removed before the check on `back`, so a failed decode leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(back) << error;
  // The screenshot shows the latest frame, so it is compared with b.
  EXPECT_EQ(back->rgba, b.rgba);
}

TEST_F(OffscreenRender, SplatMapBlendsTerrainLayersByWeight) {
  // A flat 3x3 heightfield facing the camera; the 2x1 splat map gives the left half all of
  // layer 0 and the right half all of layer 1.
  const MeshHandle field = renderer->CreateMesh(MakeHeightfield(std::vector<float>(9, 0.0f), 3, 3, 2.0f));
  PixelImage splat;
  splat.width = 2;
  splat.height = 1;
  // Each channel is the weight of one layer: the first texel gives all weight to layer 0 through
  // red, the second to layer 1 through green.
  splat.rgba = {255, 0, 0, 0, 0, 255, 0, 0};
  Material terrain;
  terrain.splatMap = renderer->CreateTexture(splat, {false, false, true});
  terrain.layerColours = {Colour{1, 0, 0, 1}, Colour{0, 0, 1, 1}, Colour{0, 1, 0, 1}, Colour{1, 1, 1, 1}};
  // Without lighting the layer colours reach the image unchanged, so exact values can be checked.
  terrain.unlit = true;
  // The heightfield lies flat with its normals along +y; a quarter turn about x points them at the
  // camera along +z.
  const glm::mat4 faceCamera = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
  frame.items.push_back({field, renderer->CreateMaterial(terrain), faceCamera});
  const PixelImage img = Draw();
  const Rgb left = Pixel(img, kW / 2 - 20, kH / 2), right = Pixel(img, kW / 2 + 20, kH / 2);
  EXPECT_EQ(left.r, 255);
  EXPECT_EQ(left.b, 0);
  EXPECT_EQ(right.r, 0);
  EXPECT_EQ(right.b, 255);
}

TEST_F(OffscreenRender, TrailsAndParticlesBlendOverTheScene) {
  camera.clearColour = {0, 0, 0, 1};
  frame.cameras[0] = camera;
  Trail t;
  t.colour = {1, 1, 1, 0.5f};
  // Five points from x = -1 to 1 in steps of 0.5, all at y = -0.5.
  for (int i = 0; i <= 4; ++i)
    t.points.push_back({{-1.0f + 0.5f * static_cast<float>(i), -0.5f, 0}, {0, 0, 1}, 0.4f, 1.0f});
  frame.trails.push_back(t);
  ParticleBatch glow;
  glow.additive = true;
  glow.particles.push_back({{0, 0.6f, 0}, 0.5f, {0, 1, 0, 1}, 0});
  frame.particles.push_back(glow);
  const PixelImage img = Draw();
  // Trail: half-transparent white over black, across the lower middle.
  const glm::vec4 clip = camera.Projection(static_cast<float>(kW) / kH) * camera.view * glm::vec4(0, -0.5f, 0, 1);
  const int ty = static_cast<int>((1.0f - (clip.y / clip.w * 0.5f + 0.5f)) * kH);
  // 0.5 * 255 is 127.5 over black.
  EXPECT_NEAR(Pixel(img, kW / 2, ty).r, 128, 2);
  // Particle: a soft round dot, full at its centre, gone at its corners.
  const glm::vec4 pc = camera.Projection(static_cast<float>(kW) / kH) * camera.view * glm::vec4(0, 0.6f, 0, 1);
  const int py = static_cast<int>((1.0f - (pc.y / pc.w * 0.5f + 0.5f)) * kH);
  EXPECT_EQ(Pixel(img, kW / 2, py).g, 255);
  // At 5 units a pixel is about 1/29 of a unit, so a dot 0.5 wide has a radius of about 7 pixels.
  // A step of 6 both ways stays inside the square but is about 8.5 from the centre.
  EXPECT_EQ(Pixel(img, kW / 2 + 6, py - 6).g, 0);  // inside the quad, outside the dot
  EXPECT_EQ(renderer->Stats().particles, 1u);
}

TEST_F(OffscreenRender, SkyGradientReplacesTheClearColour) {
  frame.sky.enabled = true;
  frame.sky.zenith = {0, 0, 1, 1};
  frame.sky.horizon = {1, 1, 1, 1};
  frame.sky.ground = {0, 1, 0, 1};
  CameraView up = camera;
  // The view direction is +y, so the up vector must be another axis; a parallel one would give
  // lookAt a zero cross product.
  up.SetWorld(glm::inverse(glm::lookAt(glm::vec3(0), glm::vec3(0, 1, 0.0001f), glm::vec3(0, 0, -1))));
  CameraView level = camera;
  level.viewport = {0.5f, 0, 0.5f, 1};
  level.depth = 1;
  up.viewport = {0, 0, 0.5f, 1};
  CameraView plain = camera;
  plain.sky = false;
  plain.viewport = {0, 0, 0.25f, 0.25f};  // bottom-left corner of the image
  // Drawn last, over the corner of the camera that looks up, so its own clear colour must cover
  // that sky.
  plain.depth = 2;
  frame.cameras = {up, level, plain};
  const PixelImage img = Draw();
  const Rgb zenith = Pixel(img, kW / 4, kH / 2);  // looking straight up
  EXPECT_LT(zenith.r, 10);
  EXPECT_GT(zenith.b, 245);
  const Rgb horizon = Pixel(img, 3 * kW / 4, kH / 2);  // level view: the horizon line
  EXPECT_GT(horizon.r, 200);
  EXPECT_GT(horizon.g, 200);
  const Rgb below = Pixel(img, 3 * kW / 4, kH - 2);  // below the horizon
  EXPECT_GT(below.g, below.r + 40);
  const Rgb corner = Pixel(img, 4, kH - 4);  // the camera without sky
  EXPECT_EQ(corner.r, 51);
  EXPECT_EQ(corner.b, 153);
}

TEST_F(OffscreenRender, TexturesReadBackAsUploaded) {
  PixelImage img;
  img.width = 3;
  img.height = 2;
  // The last two pixels have different values in all channels, alpha included, so swapped channels
  // or colours changed by alpha would show up.
  img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  const TextureHandle t = renderer->CreateTexture(img, {false, false, true});
  ASSERT_TRUE(t);
  EXPECT_EQ(renderer->TextureSize(t), glm::ivec2(3, 2));
  EXPECT_EQ(renderer->ReadTexture(t).rgba, img.rgba);
  renderer->DestroyTexture(t);
  // A destroyed handle reads back as an empty image, not as old pixels.
  EXPECT_TRUE(renderer->ReadTexture(t).rgba.empty());
}

TEST_F(OffscreenRender, FollowsTheOutputSizeFromFrameToFrame) {
  renderer->Render(frame, kW, kH);
  EXPECT_EQ(renderer->ReadPixels().width, kW);
  renderer->Render(frame, 100, 60);  // the window was made smaller
  const PixelImage small = renderer->ReadPixels();
  EXPECT_EQ(small.width, 100);
  EXPECT_EQ(small.height, 60);
  // The last pixel of the smaller image: the clear colour there shows that the frame reaches the
  // new corner.
  EXPECT_EQ(Pixel(small, 99, 59).b, 153);
  EXPECT_EQ(renderer->LastError(), "");
}

TEST_F(OffscreenRender, LoadedModelsDrawWithTheirBaseColour) {
  const std::string path = (std::filesystem::temp_directory_path() / "dm_render_model.gltf").string();
  std::ofstream(path) << test::kTriangleGltf;
  std::string error;
  const std::optional<Model> model = renderer->LoadModel(path, &error);
  std::filesystem::remove(path);
  ASSERT_TRUE(model) << error;
  ASSERT_EQ(model->parts.size(), 1u);
  // The triangle spans 0 to 1 in x and y, and the node moves it by (1, 2, 3).
  EXPECT_EQ(model->bounds.min, glm::vec3(1, 2, 3));
  EXPECT_EQ(model->bounds.max, glm::vec3(2, 3, 3));
  // Draw it undoing the node offset, scaled to fill the view; the triangle's lower-left
  // part covers the centre.
  const ModelPart& part = model->parts[0];
  renderer->GetMaterial(part.material)->specular = 0.0f;
  // The move applies first, then the scale. The corner at (1, 2, 3) goes to (-0.2, -0.2, 0) and
  // then to (-0.6, -0.6, 0), so the view's centre falls at (0.2, 0.2) within the unit triangle,
  // clear of its edges.
  const glm::mat4 place =
      glm::scale(glm::mat4(1.0f), glm::vec3(3.0f)) * glm::translate(glm::mat4(1.0f), glm::vec3(-1.2f, -2.2f, -3.0f));
  frame.items.push_back({part.mesh, part.material, place * part.transform});
  const PixelImage img = Draw();
  const Rgb c = Pixel(img, kW / 2, kH / 2);
  EXPECT_NEAR(c.r, 186, 2);  // 0.73 sRGB, lit head-on
  EXPECT_EQ(c.g, 0);
}

TEST_F(OffscreenRender, BadResourcesAreRefusedWithErrors) {
  std::string error;
  MeshData broken = MakeBox({1, 1, 1});
  // A box has 24 vertices, so index 1000 is out of range, and the extra entry also leaves an
  // incomplete triangle. Either way the message must start with the index array.
  broken.indices.push_back(1000);
  EXPECT_FALSE(renderer->CreateMesh(broken, &error));
  EXPECT_EQ(error.rfind("mesh: indices", 0), 0u) << error;
  const std::uint8_t junk[] = {1, 2, 3, 4};
  EXPECT_FALSE(renderer->CreateTexture(junk, "paint.png", &error));
  EXPECT_EQ(error.rfind("paint.png: ", 0), 0u) << error;
  // Unknown handles draw nothing and are counted, not crashed on.
  frame.items.push_back({MeshHandle{999}, MaterialHandle{999}, glm::mat4(1.0f)});
  Draw();
  EXPECT_EQ(renderer->Stats().invalidItems, 1u);
  EXPECT_EQ(renderer->Stats().drawCalls, 0u);
}

}  // namespace
}  // namespace dm
