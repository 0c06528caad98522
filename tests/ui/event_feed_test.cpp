// Platform events reaching the UI: mouse and touch positions flipped to
// bottom-left pixels, fingers as separate pointers, a high-DPI window's
// ratio, and keys and text only while an input field has the focus.
#include <gmock/gmock.h>

#include "engine/ui/input_field.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_event_feed.h"
#include "tests/ui/ui_fixture.h"

namespace dm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The feed is reached through free functions and keeps state between calls, such as the window
// ratio. It is reset on both sides of a test so that a resize in one cannot shift the pointers of
// the next.
class EventFeedTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ResetUiEventFeed();
    canvas = &MakeCanvas("Canvas");
    MakeButton(*canvas, "Centre", {0, 0});
    // Bottom-left corner: x 0..100, y 0..50 from the bottom.
    GameObject& corner = MakeRect(*canvas, "Corner", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50}});
    corner.AddComponent<Image>();
    corner.AddComponent<Button>().onClick.AddListener([this] { clicks.push_back("Corner"); });
  }
  void TearDown() override {
    ResetUiEventFeed();
    UiTest::TearDown();
  }
  // Mouse positions are window pixels from the top-left.
  static Event Mouse(bool down, float x, float y) { return MouseButtonEvent{MouseButton::Left, down, x, y, 1}; }
  // Touch positions are fractions of the window, 0..1 from the top-left, so they are not pixels
  // like the mouse's.
  static Event Finger(TouchPhase phase, std::int64_t id, float x, float y) {
    TouchEvent t;
    t.phase = phase;
    t.finger = id;
    t.x = x;
    t.y = y;
    return t;
  }
  GameObject* canvas = nullptr;
};

// On a 720 px screen y 700 becomes 20, inside the corner button, while y 20 becomes 700, over
// nothing. The return value says whether the UI took the event, so the caller can leave the rest
// to the game. A right press is not taken even over a button.
TEST_F(EventFeedTest, MouseWindowPositionsAreFlipped) {
  EXPECT_TRUE(FeedUiEvent(Mouse(true, 20, 700)));  // 20 px above the bottom
  EXPECT_TRUE(FeedUiEvent(Mouse(false, 20, 700)));
  EXPECT_FALSE(FeedUiEvent(Mouse(true, 20, 20)));  // top-left: nothing there
  FeedUiEvent(Mouse(false, 20, 20));
  EXPECT_FALSE(FeedUiEvent(MouseButtonEvent{MouseButton::Right, true, 640, 360, 1}));
  EXPECT_THAT(clicks, ElementsAre("Corner"));
}

// The second id does not fit in 32 bits, so a narrowed id would fail to match. That finger starts
// about 26 px in and 14 px up, on the corner button, and lifts over the centre one. A click needs
// press and release on the same button, so it counts for neither.
TEST_F(EventFeedTest, EachFingerIsItsOwnPointer) {
  FeedUiEvent(Finger(TouchPhase::Down, 77, 0.5f, 0.5f));
  FeedUiEvent(Finger(TouchPhase::Down, 12345678901LL, 0.02f, 0.98f));
  FeedUiEvent(Finger(TouchPhase::Up, 77, 0.5f, 0.5f));
  FeedUiEvent(Finger(TouchPhase::Move, 12345678901LL, 0.5f, 0.5f));  // slides off the corner
  FeedUiEvent(Finger(TouchPhase::Up, 12345678901LL, 0.5f, 0.5f));
  EXPECT_THAT(clicks, ElementsAre("Centre"));
}

// The drawable is twice the window, so (480, 270) becomes (960, 540), the middle of the UI screen.
// Without the ratio the press would land a quarter of the way across and miss the centre.
TEST_F(EventFeedTest, ResizeSetsTheScreenAndTheWindowRatio) {
  ResizeEvent r;
  r.width = 960;
  r.height = 540;
  r.drawableWidth = 1920;
  r.drawableHeight = 1080;
  FeedUiEvent(r);
  EXPECT_EQ(UiScreen::Width(), 1920);
  FeedUiEvent(Mouse(true, 480, 270));  // the window's centre
  FeedUiEvent(Mouse(false, 480, 270));
  EXPECT_THAT(clicks, ElementsAre("Centre"));
}

// Keys are refused until the click at y 10, which is 710 from the bottom and inside the field's
// 680..720. "hi" twice less one character gives "hih". Enter is still taken by the field and then
// ends the focus.
TEST_F(EventFeedTest, KeysAndTextGoToAFocusedFieldOnly) {
  GameObject& go = MakeRect(*canvas, "Field", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 40}});
  go.AddComponent<Image>();
  InputField& field = go.AddComponent<InputField>();
  TextInputEvent text;
  text.bytes = {'h', 'i'};
  const Event backspace = KeyEvent{Key::Backspace, 0, true, false, 0};
  const Event enter = KeyEvent{Key::Enter, 0, true, false, 0};
  EXPECT_FALSE(FeedUiEvent(text));
  EXPECT_FALSE(FeedUiEvent(backspace));
  FeedUiEvent(Mouse(true, 640, 10));
  FeedUiEvent(Mouse(false, 640, 10));
  ASSERT_TRUE(field.isFocused());
  EXPECT_TRUE(FeedUiEvent(text));
  EXPECT_TRUE(FeedUiEvent(text));
  EXPECT_TRUE(FeedUiEvent(backspace));
  EXPECT_EQ(field.text, "hih");
  EXPECT_TRUE(FeedUiEvent(enter));
  EXPECT_FALSE(field.isFocused());
  EXPECT_THAT(clicks, IsEmpty());
}

// Queued events wait for the frame, so clicks are handled at one fixed point in it.
TEST_F(EventFeedTest, TheUiSystemFeedsQueuedEventsInTheFrameAndBuildsTheList) {
  UiSystem ui;
  engine.AddSystem(ui);
  ui.Queue(Mouse(true, 640, 360));
  ui.Queue(Mouse(false, 640, 360));
  EXPECT_THAT(clicks, IsEmpty());  // nothing before the frame
  Frames(1);
  EXPECT_THAT(clicks, ElementsAre("Centre"));
  // The images of the two buttons made in SetUp.
  EXPECT_EQ(ui.DrawList().quads.size(), 2u);
  Frames(1);
  EXPECT_THAT(clicks, ElementsAre("Centre"));  // a queue is fed once
  // The system is a local of this test, so it has to leave the engine before it is destroyed.
  engine.RemoveSystem(ui);
}

}  // namespace
}  // namespace dm::test
