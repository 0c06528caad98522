/*
 * Turns the live scene components into one renderer frame and shows it in the window. RenderNow
 * drives the order: changed settings are applied first, BuildFrame refills the shared frame_,
 * AddSprites appends to its items, then the vignette, the UI callback and the F1 overlay queue 2D
 * quads before the renderer draws it all. Meshes, models, materials, images, sprites and render
 * targets are created on first use and kept in maps, so later frames only look them up. The
 * settings live outside the system with a version counter, which RenderNow compares with the last
 * version it applied.
 */
#include "engine/graphics/render_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/files/files.h"
#include "engine/graphics/particle_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"

namespace dm {

namespace {
RenderSystem* gRender = nullptr;

// The function-local static is built on first call, so code that runs during static initialisation
// can already read it. Its level 2 has to match the starting value of gQualityLevel, or
// QualityLevel() would report a level that is not in force.
RenderSettings& SettingsValue() {
  static RenderSettings s = QualityLevel(2);
  return s;
}
int gQualityLevel = 2;
// Starts at 1 while a RenderSystem's settingsVersion_ starts at 0, so the first RenderNow sees a
// difference and hands the settings to the renderer even if the game never changed them.
uint32_t gSettingsVersion = 1;

Colour C(const glm::vec4& v) { return Colour(v.r, v.g, v.b, v.a); }

// Keeps an even spread of `density` of the particles (smoke, dust and rain
// look thinner, not cut off), in place.
void ThinParticles(std::vector<Particle>& particles, float density) {
  if (density >= 1.0f) return;
  size_t kept = 0;
  for (size_t i = 0; i < particles.size(); ++i) {
    // Particle i stays when i * density and (i + 1) * density truncate to different whole numbers.
    // With density 0.5 the pairs are 0-0, 0-1, 1-1, 1-2, so particles 1 and 3 of four are kept.
    // Since kept never passes i, the copy overwrites only entries that were already looked at.
    const auto before = static_cast<size_t>(static_cast<float>(i) * density);
    const auto after = static_cast<size_t>(static_cast<float>(i + 1) * density);
    if (after > before) particles[kept++] = particles[i];
  }
  particles.resize(kept);
}

// The screen vignette: clear in the middle with a faint warm tint, darkening
// smoothly towards the corners. Straight alpha, drawn under the whole UI.
PixelImage VignetteImage() {
  constexpr int kSide = 128;
  PixelImage img;
  img.width = img.height = kSide;
  img.rgba.resize(static_cast<size_t>(kSide) * kSide * 4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Samples at the pixel centre and maps to -1..1, which makes the image symmetric: x = 0
      // gives about -0.992 and x = 127 about 0.992.
      const float u = (static_cast<float>(x) + 0.5f) / kSide * 2.0f - 1.0f;
      const float v = (static_cast<float>(y) + 0.5f) / kSide * 2.0f - 1.0f;
      const float r = std::sqrt(u * u + v * v) / std::sqrt(2.0f);  // 0 centre, 1 corner
      // The inner 45 percent of the centre-to-corner distance stays at t = 0, the plain warm tint.
      // The middle of an edge has r of about 0.70, giving t of about 0.44 and an alpha near 0.24.
      const float t = glm::smoothstep(0.45f, 1.0f, r);
      const glm::vec3 warm{1.0f, 0.86f, 0.62f}, dark{0.03f, 0.02f, 0.0f};
      const glm::vec3 c = glm::mix(warm, dark, t);
      const float a = glm::mix(0.035f, 0.5f, t);
      uint8_t* p = img.rgba.data() + (static_cast<size_t>(y) * kSide + static_cast<size_t>(x)) * 4;
      // Adding 0.5 before the cast rounds to nearest instead of down; the centre alpha 0.035
      // becomes 9 of 255.
      p[0] = static_cast<uint8_t>(c.r * 255.0f + 0.5f);
      p[1] = static_cast<uint8_t>(c.g * 255.0f + 0.5f);
      p[2] = static_cast<uint8_t>(c.b * 255.0f + 0.5f);
      p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
    }
  return img;
}
}  // namespace

const RenderSettings& GraphicsSettings::Current() { return SettingsValue(); }
// Raises the version on each call, even for equal settings. It leaves gQualityLevel alone, so
// after a custom Set the reported level is still the one last chosen through SetQualityLevel.
void GraphicsSettings::Set(const RenderSettings& settings) {
  SettingsValue() = settings;
  ++gSettingsVersion;
}
void GraphicsSettings::SetQualityLevel(int level) {
  gQualityLevel = std::clamp(level, 0, kQualityLevelCount - 1);
  // The dm:: prefix is needed because inside this class the plain name finds the member function
  // without parameters.
  Set(dm::QualityLevel(gQualityLevel));
}
int GraphicsSettings::QualityLevel() { return gQualityLevel; }
uint32_t GraphicsSettings::Version() { return gSettingsVersion; }

RenderSystem::RenderSystem(Window& window, Renderer& renderer)
    : window_(window), renderer_(renderer), previous_(gRender) {
  gRender = this;
}

RenderSystem* RenderSystem::Current() { return gRender; }

// Uploads a mesh the first time it is asked for and returns the same handle afterwards, so later
// edits to the mesh data do not reach the renderer. A failed upload is stored too, which logs the
// error once rather than every frame. The stored MeshRef keeps the asset alive, so its address,
// the map key, cannot be taken by another mesh.
MeshHandle RenderSystem::MeshFor(const MeshRef& mesh) {
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end()) return it->second.second;
  std::string error;
  const MeshHandle h = renderer_.CreateMesh(mesh->data, &error);
  if (!h) Log::Error("Mesh " + mesh->key + ": " + error);
  meshes_[mesh.get()] = {mesh, h};
  return h;
}

// The name is relative to the asset root and doubles as the cache key. A read or decode failure
// caches an empty handle, so the file is not tried again until images_ is cleared.
TextureHandle RenderSystem::ImageTexture(const std::string& name) {
  auto it = images_.find(name);
  if (it != images_.end()) return it->second;
  std::vector<uint8_t> bytes;
  std::string error;
  TextureHandle h{};
  if (Files::ReadAll(Assets::Root() + "/" + name, bytes, error)) h = renderer_.CreateTexture(bytes, name, &error);
  if (!h) Log::Error("Texture " + name + ": " + error);
  images_[name] = h;
  return h;
}

// Creates one renderer material per shared material, then refreshes its fields on each call.
// Texture names are resolved through ImageTexture each time, which is how a material gets its
// textures back after RenderNow has emptied images_.
MaterialHandle RenderSystem::MaterialFor(const MaterialRef& material) {
  auto it = materials_.find(material.get());
  MaterialHandle h;
  if (it == materials_.end()) {
    h = renderer_.CreateMaterial();
    materials_[material.get()] = {material, h};
  } else {
    h = it->second.second;
  }
  // Shared materials are edited in place by game code: copy them every frame.
  if (Material* m = renderer_.GetMaterial(h)) {
    const SharedMaterial& s = *material;
    m->colour = C(s.color);
    m->emission = C(s.emission);
    m->emissionStrength = s.emissionStrength;
    m->texture = s.texture.empty() ? TextureHandle{} : ImageTexture(s.texture);
    m->textureScale = s.textureScale;
    m->unlit = s.unlit;
    m->transparent = s.transparent;
    m->doubleSided = s.doubleSided;
    m->castShadows = s.castShadows;
    m->receiveShadows = s.receiveShadows;
    m->specular = s.specular;
    m->splatMap = s.splatTexture.empty() ? TextureHandle{} : ImageTexture(s.splatTexture);
    for (size_t i = 0; i < 4; ++i) {
      m->layerColours[i] = C(s.layerColors[i]);
      m->layerTextures[i] = s.layerTextures[i].empty() ? TextureHandle{} : ImageTexture(s.layerTextures[i]);
    }
  }
  return h;
}

TextureHandle RenderSystem::TextureFor(const RenderTexture& texture) {
  auto it = targets_.find(&texture);
  // A target is created when BuildFrame first meets a camera that draws into it; until then the
  // caller gets an empty handle.
  if (it == targets_.end()) return {};
  return renderer_.RenderTargetTexture(it->second.second);
}

void RenderSystem::BuildFrame(int width, int height) {
  (void)width;
  (void)height;
  frame_.cameras.clear();
  frame_.items.clear();

  for (Camera* c : LiveList<Camera>::All()) {
    CameraView v;
    v.SetWorld(c->transform().LocalToWorld());  // both look along their -z
    v.fieldOfView = c->fieldOfView;
    v.nearPlane = c->nearClipPlane;
    v.farPlane = c->farClipPlane;
    v.orthographic = c->orthographic;
    v.orthographicSize = c->orthographicSize;
    v.viewport = RectF{c->rect.x, c->rect.y, c->rect.z, c->rect.w};
    v.clearColour = C(c->clearColor);
    v.clearColourBuffer = c->clearColorBuffer;
    v.depth = c->depth;
    // The mask is tested as bits: items and trails carry 1 << layer, so layer 3 is bit value 8,
    // and a mask of -1 becomes all 32 bits.
    v.cullingMask = static_cast<uint32_t>(c->cullingMask);
    if (c->targetTexture) {
      auto& t = targets_[c->targetTexture.get()];
      // The size is read only when the target is created; changing the render texture's width or
      // height later does not resize it. The stored reference keeps the texture alive and its
      // address unique as the key.
      if (!t.second)
        t = {c->targetTexture, renderer_.CreateRenderTarget(c->targetTexture->width, c->targetTexture->height)};
      v.target = t.second;
    }
    frame_.cameras.push_back(v);
  }
  if (!LiveList<Light>::All().empty()) {
    // Only the first live light is used. Without one, the intensity is set to zero and the other
    // sun values keep what the last light left in frame_.
    const Light& l = *LiveList<Light>::All().front();
    frame_.sun.direction = l.transform().Forward();
    frame_.sun.colour = C(l.color);
    frame_.sun.intensity = l.intensity;
    frame_.sun.castShadows = l.shadows;
  } else {
    frame_.sun.intensity = 0.0f;
  }
  // frame_ lives on between frames, so when no environment is live the last ambient, fog and sky
  // values stay in use.
  if (!LiveList<RenderEnvironment>::All().empty()) {
    const RenderEnvironment& e = *LiveList<RenderEnvironment>::All().front();
    frame_.ambient = C(e.ambientColor);
    frame_.groundAmbient = C(e.groundAmbientColor);
    frame_.fog.mode = static_cast<FogMode>(e.fogMode);
    frame_.fog.colour = C(e.fogColor);
    frame_.fog.start = e.fogStart;
    frame_.fog.end = e.fogEnd;
    frame_.fog.density = e.fogDensity;
    frame_.sky.enabled = e.sky;
    frame_.sky.zenith = C(e.skyZenith);
    frame_.sky.horizon = C(e.skyHorizon);
    frame_.sky.ground = C(e.skyGround);
    frame_.sky.sunDiscDegrees = e.sunDiscDegrees;
  }
  // Batches are reused from frame to frame, so a steady scene allocates nothing.
  size_t batches = 0;
  const RenderSettings& settings = GraphicsSettings::Current();
  if (settings.particles && settings.particleDensity > 0.0f)
    for (ParticleSystem* p : LiveList<ParticleSystem>::All()) {
      if (p->particleCount() == 0) continue;
      if (batches == frame_.particles.size()) frame_.particles.emplace_back();
      ParticleBatch& batch = frame_.particles[batches++];
      // Collect appends, so a reused batch must be emptied first; clear keeps its storage for the
      // new particles.
      batch.particles.clear();
      p->Collect(batch);
      // Thinning touches only the drawn copy, so the simulation and particleCount() do not depend
      // on the quality setting.
      ThinParticles(batch.particles, settings.particleDensity);
    }
  // Drops batches left over from a frame with more systems; otherwise their old particles would be
  // drawn again. The trails below follow the same pattern.
  frame_.particles.resize(batches);
  size_t trails = 0;
  for (TrailStrip* t : LiveList<TrailStrip>::All()) {
    // A single point spans no length, so a strip needs two points before it gives anything to
    // draw.
    if (t->points.size() < 2) continue;
    if (trails == frame_.trails.size()) frame_.trails.emplace_back();
    Trail& trail = frame_.trails[trails++];
    trail.colour = C(t->color);
    trail.layers = 1u << static_cast<uint32_t>(t->gameObject().layer());
    trail.points.assign(t->points.begin(), t->points.end());
  }
  frame_.trails.resize(trails);
  for (MeshRenderer* r : LiveList<MeshRenderer>::All()) {
    if (!r->mesh) continue;
    const glm::mat4 world = r->transform().LocalToWorld();
    const uint32_t layers = 1u << static_cast<uint32_t>(r->gameObject().layer());
    if (!r->mesh->modelPath.empty()) {
      auto it = models_.find(r->mesh.get());
      if (it == models_.end()) {
        std::string error;
        auto model = renderer_.LoadModel(Assets::Root() + "/" + r->mesh->modelPath, &error);
        if (!model) Log::Error("Model " + r->mesh->modelPath + ": " + error);
        // A failed load is stored as an empty model, so it is reported once and the renderer then
        // adds no items for it.
        it = models_.emplace(r->mesh.get(), model ? *model : Model{}).first;
      }
      // The component's material, when set, replaces that of every part; otherwise each part keeps
      // its own. That is why a model may be drawn without a material while a plain mesh below may
      // not.
      const MaterialHandle over = r->material ? MaterialFor(r->material) : MaterialHandle{};
      for (const ModelPart& part : it->second.parts)
        frame_.items.push_back(
            {part.mesh, over ? over : part.material, world * part.transform, layers, r->castShadows});
      continue;
    }
    if (!r->material) continue;
    frame_.items.push_back({MeshFor(r->mesh), MaterialFor(r->material), world, layers, r->castShadows});
  }
}

void RenderSystem::Render() {
  // In on-demand mode a frame is drawn only while a screenshot path is waiting. RenderNow clears
  // the path, so one request yields one frame.
  if (onDemand_ && screenshotPath_.empty()) return;
  RenderNow();
}

void RenderSystem::AddSprites() {
  for (SpriteRenderer* r : LiveList<SpriteRenderer>::All()) {
    const SpriteRef& sprite = r->sprite;
    if (!sprite || sprite->width <= 0 || sprite->height <= 0) continue;
    if (!spriteQuad_) {
      // A unit quad in x/y facing +z; each sprite scales it to its size.
      MeshData quad;
      quad.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
      quad.normals.assign(4, glm::vec3(0, 0, 1));
      // The v coordinate is 1 at the bottom corners and 0 at the top ones, so the first image row
      // ends up at the top of the quad.
      quad.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
      quad.indices = {0, 1, 2, 0, 2, 3};
      spriteQuad_ = renderer_.CreateMesh(quad);
    }
    auto it = sprites_.find(sprite.get());
    // The map holds sprites weakly and does not keep them alive, so a new sprite can get the
    // address of a freed one. An expired entry under this key belongs to the old sprite, and its
    // texture and material must go before new ones are made.
    if (it != sprites_.end() && it->second.sprite.expired()) {  // a new sprite where a gone one was
      renderer_.DestroyTexture(it->second.texture);
      renderer_.DestroyMaterial(it->second.material);
      sprites_.erase(it);
      it = sprites_.end();
    }
    if (it == sprites_.end()) {
      PixelImage img;
      img.width = sprite->width;
      img.height = sprite->height;
      img.rgba = sprite->rgba;
      SpriteDraw d;
      d.sprite = sprite;
      d.texture = renderer_.CreateTexture(img);
      Material m;
      m.texture = d.texture;
      m.unlit = true;
      m.transparent = true;
      m.doubleSided = true;
      m.castShadows = false;
      d.material = renderer_.CreateMaterial(m);
      it = sprites_.emplace(sprite.get(), d).first;
    }
    if (Material* m = renderer_.GetMaterial(it->second.material)) m->colour = C(r->color);
    const float ppu = r->pixelsPerUnit > 0.0f ? r->pixelsPerUnit : 100.0f;
    // Pixels divided by pixels per unit give the size in world units: a 200 by 100 sprite at 100
    // is 2 by 1. A zero or negative setting falls back to 100, which avoids dividing by zero.
    const glm::vec3 size{static_cast<float>(sprite->width) / ppu, static_cast<float>(sprite->height) / ppu, 1.0f};
    const glm::mat4 world = glm::scale(r->transform().LocalToWorld(), size);
    frame_.items.push_back(
        {spriteQuad_, it->second.material, world, 1u << static_cast<uint32_t>(r->gameObject().layer()), false});
  }
}

void RenderSystem::RenderNow() {
  if (GraphicsSettings::Version() != settingsVersion_) {
    settingsVersion_ = GraphicsSettings::Version();
    // Has to be read before SetSettings overwrites it, as the comparison below decides whether
    // file textures are reloaded.
    const bool halfBefore = renderer_.Settings().halfTextures;
    renderer_.SetSettings(GraphicsSettings::Current());
    if (halfBefore != renderer_.Settings().halfTextures) {
      // File textures load again at the new size as materials ask for them
      // (models keep theirs until they are loaded anew).
      for (auto& [name, texture] : images_) renderer_.DestroyTexture(texture);
      images_.clear();
    }
  }
  const int w = window_.DrawableWidth(), h = window_.DrawableHeight();
  BuildFrame(w, h);
  // Must follow BuildFrame, which clears the item list that sprites are appended to.
  AddSprites();
  if (renderer_.Settings().postEffects) DrawVignette(w, h);
  if (drawUi) drawUi(renderer_.Ui(), w, h);
  if (Input::GetKeyDown(Key::F1)) overlay_ = !overlay_;
  if (overlay_) DrawOverlay();
  renderer_.Render(frame_, w, h);
  // Counted before the screenshot is saved, because SaveLastFrame refuses while the count is zero.
  ++frames_;
  if (!screenshotPath_.empty()) {
    std::string error;
    if (!SaveLastFrame(screenshotPath_, error)) Log::Error(error);
    // Cleared after a failure as well, so a bad path is reported once and not retried each frame.
    screenshotPath_.clear();
  }
  window_.SwapBuffers();
}

void RenderSystem::DrawVignette(int width, int height) {
  if (!vignette_) {
    TextureOptions o;
    o.repeat = false;
    o.mipmaps = false;
    vignette_ = renderer_.CreateTexture(VignetteImage(), o);
  }
  Quad2D q;
  q.rect = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
  q.texture = vignette_;
  q.order = std::numeric_limits<int>::min();  // below every UI element
  renderer_.Ui().DrawQuad(q);
}

void RenderSystem::OnSceneLoaded(const std::string&) {
  // Meshes and materials of the last scene are let go when nothing uses them.
  for (auto it = materials_.begin(); it != materials_.end();)
    if (it->second.first.use_count() == 1) {
      renderer_.DestroyMaterial(it->second.second);
      it = materials_.erase(it);
    } else {
      ++it;
    }
}

void RenderSystem::DrawOverlay() {
  // The numbers of the previous frame: this one is not drawn yet.
  const RenderStats& s = renderer_.Stats();
  const float ms = Time::UnscaledDeltaTime() * 1000.0f;
  const double physicsMs = PhysicsSystem::Current() ? PhysicsSystem::Current()->lastFrameSeconds() * 1000.0 : 0.0;
  char line[200];
  std::snprintf(line, sizeof line,
                "%.1f ms  %.0f fps\nphysics %.2f ms\ndraw calls %u (shadow %u, ui %u)\nitems %u drawn, %u culled\n"
                "objects %zu",
                static_cast<double>(ms), ms > 0.0f ? 1000.0 / static_cast<double>(ms) : 0.0, physicsMs, s.drawCalls,
                s.shadowDrawCalls, s.uiDrawCalls, s.itemsDrawn, s.itemsCulled,
                World::HasCurrent() ? World::Current().ObjectCount() : size_t{0});
  Quad2D back;
  back.rect = {8, 44, 330, 124};  // below a scene's top line of help
  back.colour = Colour(0, 0, 0, 0.6f);
  // A high order puts the box above UI elements with lower orders, and the text one step higher
  // keeps it above its own box.
  back.order = 1 << 20;
  renderer_.Ui().DrawQuad(back);
  TextStyle style;
  style.size = 18.0f;
  renderer_.Ui().DrawText(line, {16, 50}, style, {}, (1 << 20) + 1);
}

bool RenderSystem::SaveLastFrame(const std::string& path, std::string& error) const {
  if (frames_ == 0) {
    error = "screenshot " + path + ": nothing has been rendered yet";
    return false;
  }
  if (!renderer_.SaveScreenshot(path, &error)) {
    error = "screenshot " + path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace dm
