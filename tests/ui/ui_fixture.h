/*
 * Gives UI tests a known starting state and short ways to build a scene, press on it and read back
 * where things landed. The builders create objects in the engine's world and return references to
 * them; MakeButton goes through MakeRect and adds a listener that records the button's name in
 * clicks. Tests then send pointers through events() and compare clicks or ScreenRect. Screen size
 * and event system are shared by the whole process, so both are reset before and after each test.
 */
#pragma once
// A running engine with the UI types registered, a 1280x720 screen and a
// fresh event system, plus small builders for canvases and rectangles.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/engine_fixture.h"

namespace dm::test {

// The defaults describe a 100x100 box centred on its parent. Tests fill this by position, so the
// field order must stay.
struct RectSpec {
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, pos{0.0f}, size{100.0f};
};

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiTypes();
    UiScreen::SetSize(1280, 720);
    EventSystem::Instance().Reset();
  }
  void TearDown() override {
    EventSystem::Instance().Reset();
    UiScreen::SetSize(1280, 720);
  }

  GameObject& MakeCanvas(const std::string& name, int order = 0) {
    GameObject& go = world().CreateObject(name);
    go.AddComponent<Canvas>().sortingOrder = order;
    return go;
  }
  GameObject& MakeRect(GameObject& parent, const std::string& name, const RectSpec& s = {}) {
    GameObject& go = world().CreateObject(name, &parent.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = s.anchorMin;
    rt.anchorMax = s.anchorMax;
    rt.pivot = s.pivot;
    rt.anchoredPosition = s.pos;
    rt.sizeDelta = s.size;
    return go;
  }
  // A button with its image, centred at `pos` (from the parent's centre).
  Button& MakeButton(GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size = {100, 50}) {
    GameObject& go = MakeRect(parent, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size});
    go.AddComponent<Image>();
    Button& b = go.AddComponent<Button>();
    // The name is captured by value because the listener outlives this call.
    b.onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  static UiRect ScreenRect(GameObject& go) { return PlaceRect(*go.GetComponent<RectTransform>()).screenRect; }
  static glm::vec2 Centre(GameObject& go) { return ScreenRect(go).center(); }

  EventSystem& events() { return EventSystem::Instance(); }
  std::vector<std::string> clicks;
};

}  // namespace dm::test
