// The UI's per-frame cost: 500 widgets (images, labels, buttons with
// labels, in nested rectangles) laid out and turned into the draw list, on
// its own and inside a whole engine frame; and one pointer hit test. The
// Time column is the time per frame (or per hit test).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_effects.h"
#include "engine/ui/ui_screen.h"

namespace dm {
namespace {

constexpr int kWidgets = 500;

GameObject& Rect(World& w, Transform& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 glm::vec2 pos, glm::vec2 size) {
  GameObject& go = w.CreateObject(name, &parent);
  auto& rt = go.AddComponent<RectTransform>();
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.anchoredPosition = pos;
  rt.sizeDelta = size;
  return go;
}

// 10 panels of 5 rows of 10 widgets: every third an image, a label or a
// button (image and label); a shadow on every tenth label.
int BuildScreen(World& w) {
  GameObject& canvas = w.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  int widgets = 0;
  for (int p = 0; p < 10; ++p) {
    GameObject& panel = Rect(w, canvas.transform(), "Panel", {0.1f * static_cast<float>(p), 0.0f},
                             {0.1f * static_cast<float>(p + 1), 1.0f}, {0, 0}, {-4, -4});
    panel.AddComponent<Image>().color = {0.1f, 0.1f, 0.1f, 0.8f};
    for (int r = 0; r < 5; ++r) {
      GameObject& row = Rect(w, panel.transform(), "Row", {0.0f, 0.2f * static_cast<float>(r)},
                             {1.0f, 0.2f * static_cast<float>(r + 1)}, {0, 0}, {0, -2});
      for (int i = 0; i < 10; ++i, ++widgets) {
        GameObject& cell = Rect(w, row.transform(), "Cell", {0.1f * static_cast<float>(i), 0.0f},
                                {0.1f * static_cast<float>(i + 1), 1.0f}, {0, 0}, {-2, -2});
        switch (widgets % 3) {
          case 0:
            cell.AddComponent<Image>();
            break;
          case 1: {
            Text& t = cell.AddComponent<Text>();
            t.SetText("CARGO " + std::to_string(widgets));
            t.fontSize = 14;
            if (widgets % 10 == 1) cell.AddComponent<Shadow>();
            break;
          }
          default: {
            cell.AddComponent<Image>();
            cell.AddComponent<Button>();
            GameObject& label = Rect(w, cell.transform(), "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
            Text& t = label.AddComponent<Text>();
            t.SetText("GO");
            t.fontSize = 12;
          }
        }
      }
    }
  }
  return widgets;
}

void BM_LayoutAndDrawList(benchmark::State& state) {
  UiScreen::SetSize(1920, 1080);
  Engine engine;
  const int widgets = BuildScreen(engine.world());
  engine.Frame(1.0 / 60.0);
  UiLayout layout;
  UiDrawList list;
  for (auto _ : state) {
    BuildUiDrawList(engine.world(), layout, list);
    benchmark::DoNotOptimize(list.quads.data());
  }
  state.counters["widgets"] = widgets;
  state.counters["drawItems"] = static_cast<double>(list.size());
  UiScreen::SetSize(1280, 720);
}
BENCHMARK(BM_LayoutAndDrawList)->Unit(benchmark::kMicrosecond);

// The same screen in whole frames: button LateUpdates, then the UiSystem's
// Render building the list.
void BM_EngineFrameWithUi(benchmark::State& state) {
  UiScreen::SetSize(1920, 1080);
  Engine engine;
  UiSystem ui;
  engine.AddSystem(ui);
  BuildScreen(engine.world());
  int frame = 0;
  for (auto _ : state) {
    engine.Frame(static_cast<double>(++frame) / 60.0);
    benchmark::DoNotOptimize(ui.DrawList().quads.data());
  }
  state.counters["drawItems"] = static_cast<double>(ui.DrawList().size());
  engine.RemoveSystem(ui);
  UiScreen::SetSize(1280, 720);
}
BENCHMARK(BM_EngineFrameWithUi)->Unit(benchmark::kMicrosecond);

// One pointer event's hit test over the same screen.
void BM_PointerHitTest(benchmark::State& state) {
  UiScreen::SetSize(1920, 1080);
  Engine engine;
  BuildScreen(engine.world());
  engine.Frame(1.0 / 60.0);
  float x = 0;
  for (auto _ : state) {
    x = x > 1900 ? 0 : x + 7;
    benchmark::DoNotOptimize(EventSystem::Instance().HandlerAt({x, 540}));
  }
  UiScreen::SetSize(1280, 720);
}
BENCHMARK(BM_PointerHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dm

BENCHMARK_MAIN();
