#pragma once
// A running engine that also draws: an offscreen window, the renderer and
// the render system at a quality level. Tests skip when no GL context can
// be had on the machine.
#include <memory>
#include <string>

#include "engine/graphics/render_system.h"
#include "engine/platform/window.h"
#include "tests/engine/engine_fixture.h"

namespace dm::test {

class OffscreenSceneTest : public EngineTest {
 protected:
  // Call from SetUp; returns false (and the test is skipped) without GL.
  bool OpenOffscreen(int width, int height, int quality) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.vsync = false;
    std::string error;
    window = Window::Create(o, &error);
    if (!window) {
      skipReason = "no GL context: " + error;
      return false;
    }
    renderer = Renderer::Create(QualityLevel(quality), &error);
    EXPECT_TRUE(renderer) << error;
    if (!renderer) return false;
    GraphicsSettings::SetQualityLevel(quality);
    render = std::make_unique<RenderSystem>(*window, *renderer);
    engine.AddSystem(*render);
    RegisterGraphicsTypes();
    return true;
  }
  void TearDown() override {
    if (render) engine.RemoveSystem(*render);
    world().ClearScene();
    render.reset();
    renderer.reset();
    window.reset();
  }

  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<RenderSystem> render;
  std::string skipReason;
};

}  // namespace dm::test
