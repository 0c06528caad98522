// The on-screen controls through the event system: pedals while held, the
// steering wheel dragged round and springing back.
#include "packages/vehicle/mobile_controls.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"
#include "packages/vehicle/vehicle_input.h"

namespace dm::vehicle {
namespace {

// Gives each test a 1280 x 720 screen with a full-size canvas and cleared singletons. Control puts
// a widget on that canvas and Frames moves the engine clock on.
class MobileControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiScreen::SetSize(1280, 720);
    // Both singletons outlive a test, so a finger or pedal left held would leak into the next one.
    EventSystem::Instance().Reset();
    MobileControls::Instance() = {};
    GameObject& canvas = engine.world().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    RectTransform& full = canvas.AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero sizeDelta stretch the rect over its whole parent.
    full.anchorMin = {0, 0};
    full.anchorMax = {1, 1};
    full.sizeDelta = {0, 0};
    root = &canvas;
  }
  template <class T>
  T& Control(const char* name, glm::vec2 pos, glm::vec2 size) {
    GameObject& go = engine.world().CreateObject(name, &root->transform());
    RectTransform& r = go.AddComponent<RectTransform>();
    // With corner anchors and a centred pivot, pos is the control's centre in screen pixels, so a
    // pointer sent to pos lands in its middle.
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    go.AddComponent<Image>();
    return go.AddComponent<T>();
  }
  void Frames(int n) {
    // Frame takes absolute seconds; the counter lives in the fixture so time keeps rising across
    // calls.
    for (int i = 0; i < n; ++i) engine.Frame(++frame / 60.0);
  }
  Engine engine;
  GameObject* root = nullptr;
  int frame = 0;
};

TEST_F(MobileControlsTest, PedalsHoldWhilePressed) {
  Control<TouchPedal>("Gas", {1150, 120}, {160, 160}).control = PedalControl::Gas;
  Control<TouchPedal>("Left", {120, 120}, {160, 160}).control = PedalControl::Left;
  Frames(1);
  EventSystem& es = EventSystem::Instance();
  es.PointerDown(1, {1150, 120});
  es.PointerDown(2, {120, 120});  // two fingers at once
  // No frame runs between event and check: a pedal sets its flag on the event itself.
  EXPECT_TRUE(MobileControls::Instance().gas);
  EXPECT_TRUE(MobileControls::Instance().left);
  es.PointerUp(1, {1150, 120});
  EXPECT_FALSE(MobileControls::Instance().gas);
  EXPECT_TRUE(MobileControls::Instance().left);
  es.PointerUp(2, {120, 120});
  EXPECT_FALSE(MobileControls::Instance().left);
}

TEST_F(MobileControlsTest, TheWheelTurnsWithTheFingerAndSpringsBack) {
  SteeringWheelControl& wheel = Control<SteeringWheelControl>("Wheel", {200, 200}, {260, 260});
  Frames(1);
  EventSystem& es = EventSystem::Instance();
  es.PointerDown(1, {200, 320});  // top of the wheel
  // From the centre at (200, 200) this is 45 degrees right of the top, half of the quarter turn.
  es.PointerMove(1, {300, 300});
  es.PointerMove(1, {320, 200});  // a quarter turn clockwise
  EXPECT_NEAR(wheel.angle(), 90.0f, 1.0f);
  // The angle follows the pointer at once, but wheelSteer is read after a frame.
  Frames(1);
  EXPECT_NEAR(MobileControls::Instance().wheelSteer, 90.0f / wheel.maximumSteeringAngle, 0.01f);
  es.PointerUp(1, {320, 200});
  // 90 degrees at that rate takes 0.225 seconds, about 14 frames; the rest show that it stops at
  // exactly zero.
  Frames(60);  // 400 degrees a second brings it back within a second
  EXPECT_EQ(wheel.angle(), 0.0f);
  EXPECT_EQ(MobileControls::Instance().wheelSteer, 0.0f);
}

}  // namespace
}  // namespace dm::vehicle
