// Input state from platform events: edges per frame, drags, pinches and the
// named axes.
#include "engine/input/input.h"

#include <gtest/gtest.h>

namespace dm::test {
namespace {

// Input keeps its state in statics, so it is reset on both sides of every test to stop held keys
// or fingers leaking into the next one. The 1280 x 720 screen size is what turns touch fractions
// into pixels and flips the mouse's y.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Input::SetScreenSize(1280, 720);
  }
  void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, KeyEdgesLastOneFrame) {
  Input::BeginFrame();
  // Events are fed after BeginFrame, because the next BeginFrame is what ends a press edge while
  // the key itself stays held.
  Input::Feed(KeyEvent{Key::W, 0, true, false, 0});
  EXPECT_TRUE(Input::GetKey(Key::W));
  EXPECT_TRUE(Input::GetKeyDown(Key::W));
  EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
  Input::Feed(KeyEvent{Key::W, 0, true, true, 0});  // auto-repeat is no new press
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKey(Key::W));
  EXPECT_FALSE(Input::GetKeyDown(Key::W));
  Input::Feed(KeyEvent{Key::W, 0, false, false, 0});
  EXPECT_TRUE(Input::GetKeyUp(Key::W));
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, MouseDragAndWheelDriveTheNamedAxes) {
  Input::BeginFrame();
  Input::Feed(MouseMoveEvent{100, 100, 30, 0});  // no button held: no drag
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  Input::Feed(MouseButtonEvent{MouseButton::Left, true, 100, 100, 1});
  Input::Feed(MouseMoveEvent{120, 90, 20, -10});
  // Dragging scales by 0.1 per pixel: 20 px right gives 2.0, and 10 px up gives 1.0.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 1.0f);  // screen y grows down; the axis grows up
  // The position is measured from the bottom of the screen: 720 - 90 = 630.
  EXPECT_EQ(Input::MousePosition(), glm::vec2(120, 630));
  Input::Feed(MouseWheelEvent{0, 2});
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
  // Drag and wheel amounts belong to one frame, so they drop to 0 here even though the button is
  // still down.
  Input::BeginFrame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_EQ(Input::GetAxis("No Such Axis"), 0.0f);
}

TEST_F(InputTest, OneFingerDragsTwoFingersPinch) {
  Input::BeginFrame();
  Input::Feed(TouchEvent{TouchPhase::Down, 7, 0.5f, 0.5f, 0, 0, 1});
  Input::BeginFrame();
  Input::Feed(TouchEvent{TouchPhase::Move, 7, 0.5f + 64.0f / 1280.0f, 0.5f, 0, 0, 1});
  // Touch positions are fractions of the screen. A move of 64/1280 is 64 px, which at the mouse's
  // 0.1 per pixel gives 6.4.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 6.4f);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].fingerId, 7);
  Input::BeginFrame();
  Input::Feed(TouchEvent{TouchPhase::Down, 8, 0.5f + 164.0f / 1280.0f, 0.5f, 0, 0, 1});  // 100 px apart
  Input::BeginFrame();
  Input::Feed(TouchEvent{TouchPhase::Move, 8, 0.5f + 264.0f / 1280.0f, 0.5f, 0, 0, 1});  // 200 px apart
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);                                            // two fingers do not drag
  // The pinch scales by 0.01 per pixel of change in finger distance: 200 - 100 = 100 px gives 1.0.
  EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 1.0f, 1e-3f);
  Input::Feed(TouchEvent{TouchPhase::Up, 7, 0.5f, 0.5f, 0, 0, 0});
  Input::BeginFrame();
  // Finger 7 was lifted before this frame began; finger 8 is still down and is the one counted.
  EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputTest, ControllerStickWithDeadZoneAndHotPlug) {
  Input::Feed(ControllerDeviceEvent{3, true});
  EXPECT_TRUE(Input::ControllerConnected());
  // 0.1 lies inside the dead zone and reads as 0. Outside it the value passes through unscaled, so
  // -0.8 stays -0.8.
  Input::Feed(ControllerAxisEvent{3, ControllerAxis::LeftX, 0.1f});
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  Input::Feed(ControllerAxisEvent{3, ControllerAxis::LeftX, -0.8f});
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.8f);
  Input::Feed(ControllerButtonEvent{3, ControllerButton::A, true});
  EXPECT_TRUE(Input::GetControllerButton(ControllerButton::A));
  Input::Feed(ControllerDeviceEvent{3, false});
  EXPECT_FALSE(Input::ControllerConnected());
  // No event centred the stick before the unplug, so the disconnect itself must clear the axis, or
  // it would stay at -0.8.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace dm::test
