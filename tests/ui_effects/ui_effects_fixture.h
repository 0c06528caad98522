#pragma once
// A UI-effects test: the game fixture (engine, game types, empty data folder
// and preference store) with a 1280x720 screen, a fresh event system, the
// shared fill value at its start, and the trace open so that the sound
// effects played can be counted.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"
#include "game/ui/fill_image.h"
#include "tests/game/game_fixture.h"

namespace dm::test {

class UiEffectsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    UiScreen::SetSize(1280, 720);
    EventSystem::Instance().Reset();
    game::FillImage::t = 0.0f;
    std::string error;
    ASSERT_TRUE(Trace::Open(dir.File("trace.jsonl"), error)) << error;
  }
  void TearDown() override {
    Trace::Close();
    EventSystem::Instance().Reset();
  }

  GameObject& MakeCanvas(const std::string& name = "Canvas") {
    GameObject& go = engine.world().CreateObject(name);
    go.AddComponent<Canvas>();
    return go;
  }
  // A rectangle at `pos` from the parent's centre. Inactive objects wake
  // (Awake, OnEnable) when first activated, after the test set their fields.
  GameObject& MakeRect(GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size = {100, 100},
                       bool active = true) {
    GameObject& go = engine.world().CreateObject(name, &parent.transform());
    if (!active) go.SetActive(false);
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return go;
  }
  static glm::vec2 Pos(GameObject& go) { return go.GetComponent<RectTransform>()->anchoredPosition; }
  static glm::vec2 Centre(GameObject& go) { return PlaceRect(*go.GetComponent<RectTransform>()).screenRect.center(); }

  // How many times the sound effect of that name was played.
  int SfxCount(const std::string& name) const {
    std::ifstream in(dir.File("trace.jsonl"));
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      const auto ev = nlohmann::json::parse(line, nullptr, false);
      if (ev.is_object() && ev.value("ev", "") == "sfx" && ev.value("name", "") == name) ++n;
    }
    return n;
  }
};

// Anchored positions compared within a thousandth of a pixel.
#define EXPECT_POS(actual, ex, ey)             \
  do {                                         \
    const glm::vec2 p_ = (actual);             \
    EXPECT_NEAR(p_.x, (ex), 1e-3f) << #actual; \
    EXPECT_NEAR(p_.y, (ey), 1e-3f) << #actual; \
  } while (0)

}  // namespace dm::test
