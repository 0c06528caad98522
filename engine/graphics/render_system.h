#pragma once
// Draws the scene each frame: turns the live MeshRenderers, Cameras, Light
// and RenderEnvironment into the renderer's frame, lets the UI draw its 2D
// layer on top, takes screenshots that were asked for, and shows the result
// in the window. Created only when there is a picture to make (a window, or
// an offscreen one for --screenshot).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/graphics/graphics_components.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/ui/sprite.h"

namespace dm {

// Render settings the game changes (quality level, shadows, anti-aliasing,
// particle density, the screen vignette, texture size). Textures loaded from
// files are uploaded again when halfTextures changes.
class GraphicsSettings {
 public:
  static const RenderSettings& Current();
  static void Set(const RenderSettings& settings);
  static void SetQualityLevel(int level);
  static int QualityLevel();
  static uint32_t Version();
};

class RenderSystem : public EngineSystem {
 public:
  RenderSystem(Window& window, Renderer& renderer);
  static RenderSystem* Current();

  void Render() override;
  // Headless runs draw only the frames that are asked for (screenshots),
  // since software rendering costs far more than the game itself.
  void SetOnDemand(bool onDemand) { onDemand_ = onDemand; }
  // Draws the current state now (the final screenshot of a headless run).
  void RenderNow();
  void OnSceneLoaded(const std::string& name) override;

  // Saved from the next rendered frame (after the UI is drawn).
  void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
  bool SaveLastFrame(const std::string& path, std::string& error) const;
  // The UI draws its layer here, given the framebuffer size.
  std::function<void(Layer2D& layer, int width, int height)> drawUi;

  Renderer& renderer() { return renderer_; }
  const RenderStats& stats() const { return renderer_.Stats(); }
  int framesRendered() const { return frames_; }
  // The texture a render texture's camera draws into (for UI images).
  TextureHandle TextureFor(const RenderTexture& texture);

 private:
  MeshHandle MeshFor(const MeshRef& mesh);
  MaterialHandle MaterialFor(const MaterialRef& material);
  TextureHandle ImageTexture(const std::string& name);
  void BuildFrame(int width, int height);
  void AddSprites();
  void DrawOverlay();  // F1: frame time, draw calls, object count
  // RenderSettings::postEffects: the vignette under the UI.
  void DrawVignette(int width, int height);

  Window& window_;
  Renderer& renderer_;
  Frame frame_;
  std::map<const MeshAsset*, std::pair<MeshRef, MeshHandle>> meshes_;
  std::map<const MeshAsset*, Model> models_;
  std::map<const SharedMaterial*, std::pair<MaterialRef, MaterialHandle>> materials_;
  std::map<std::string, TextureHandle> images_;
  struct SpriteDraw {
    std::weak_ptr<Sprite> sprite;
    TextureHandle texture;
    MaterialHandle material;
  };
  std::map<const Sprite*, SpriteDraw> sprites_;
  MeshHandle spriteQuad_{};
  TextureHandle vignette_{};
  std::map<const RenderTexture*, std::pair<RenderTextureRef, RenderTargetHandle>> targets_;
  std::string screenshotPath_;
  uint32_t settingsVersion_ = 0;
  int frames_ = 0;
  bool overlay_ = false;
  bool onDemand_ = false;
  RenderSystem* previous_ = nullptr;
};

}  // namespace dm
