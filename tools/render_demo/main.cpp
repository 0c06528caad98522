// render_demo: renders the test scene offscreen (or in a window when one is available) and
// writes it to a PNG.
//   render_demo --out FILE.png [--msaa 0|2|4|8] [--shadows off|low|medium|high] [--quality N]
//               [--width W] [--height H]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "tools/render_demo/demo_scene.h"

namespace {
// Returns 2 so callers can report and leave in one statement; failures after the arguments are
// accepted return 1 instead.
int Usage(const char* why) {
  std::fprintf(stderr,
               "render_demo: %s\nusage: render_demo --out FILE.png [--msaa 0|2|4|8] "
               "[--shadows off|low|medium|high] [--quality 0..4] [--width W] [--height H]\n",
               why);
  return 2;
}

// Takes whole decimal numbers from 0 to 100000 and leaves *out alone on failure. The upper limit
// also turns away values that strtol had to cap and keeps the cast to int exact.
bool ParseInt(const char* text, int* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end != '\0' || v < 0 || v > 100000) return false;
  *out = static_cast<int>(v);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  std::string out;
  dm::RenderSettings settings = dm::QualityLevel(3);
  int width = 1280, height = 720;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Null for the last argument, so a flag without its value fails every test below and ends in
    // the incomplete argument message.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--out" && value) {
      out = value;
    } else if (arg == "--msaa" && value) {
      if (!ParseInt(value, &settings.msaa) ||
          (settings.msaa != 0 && settings.msaa != 2 && settings.msaa != 4 && settings.msaa != 8))
        return Usage("--msaa takes 0, 2, 4 or 8");
    } else if (arg == "--shadows" && value) {
      if (!dm::ParseShadowQuality(value, &settings.shadows)) return Usage("--shadows takes off, low, medium or high");
    } else if (arg == "--quality" && value) {
      int q = 0;
      if (!ParseInt(value, &q) || q >= dm::kQualityLevelCount) return Usage("--quality takes 0..4");
      // Replaces all settings, so order matters: "--quality 2 --msaa 8" keeps 8, while the other
      // way round the level's own msaa wins.
      settings = dm::QualityLevel(q);
    } else if (arg == "--width" && value) {
      if (!ParseInt(value, &width) || width == 0) return Usage("--width takes a positive number");
    } else if (arg == "--height" && value) {
      if (!ParseInt(value, &height) || height == 0) return Usage("--height takes a positive number");
    } else {
      return Usage(("unknown or incomplete argument '" + arg + "'").c_str());
    }
    // Skips the value just used; the loop's own step then reaches the next flag.
    ++i;
  }
  if (out.empty()) return Usage("--out FILE.png is required");

  dm::WindowOptions wo;
  wo.title = "Dunmoravel render demo";
  wo.width = width;
  wo.height = height;
  wo.vsync = false;
  wo.resizable = false;
  std::string error;
  // The window comes first because the renderer needs its GL context. Locals are destroyed in
  // reverse order, so the renderer also goes before the window.
  auto window = dm::Window::Create(wo, &error);
  if (!window) {
    std::fprintf(stderr, "render_demo: %s\n", error.c_str());
    return 1;
  }
  auto renderer = dm::Renderer::Create(settings, &error);
  if (!renderer) {
    std::fprintf(stderr, "render_demo: %s\n", error.c_str());
    return 1;
  }
  dm::demo::DemoScene scene = dm::demo::BuildDemoScene(*renderer);
  // The drawable can differ from the requested size, so the overlay and Render both get the real
  // one.
  const int w = window->DrawableWidth(), h = window->DrawableHeight();
  dm::demo::DrawDemoOverlay(*renderer, scene, w, h);
  renderer->Render(scene.frame, w, h);
  // The mini-map texture is drawn by the 2D layer of the same frame, after its camera ran.
  if (!renderer->SaveScreenshot(out, &error)) {
    std::fprintf(stderr, "render_demo: %s\n", error.c_str());
    return 1;
  }
  // Comes after the screenshot, since GL leaves the back buffer undefined once it is swapped.
  window->SwapBuffers();
  const dm::RenderStats& st = renderer->Stats();
  // Prints the effective msaa, which may not be the number asked for.
  std::printf("%s: %dx%d, %s, msaa %d, shadows %s; %u draw calls, %u items drawn, %u culled, %llu triangles\n",
              out.c_str(), w, h, window->GlVersion().c_str(), renderer->EffectiveMsaa(),
              dm::ShadowQualityName(renderer->Settings().shadows), st.drawCalls, st.itemsDrawn, st.itemsCulled,
              static_cast<unsigned long long>(st.triangles));
  return 0;
}
