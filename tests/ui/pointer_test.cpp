// Pointers on the UI: the topmost raycast target takes the event (canvas
// sorting orders, hierarchy order, blocking images, masks), button colour
// states and callbacks, non-interactable buttons, and several fingers at once.
#include <gmock/gmock.h>

#include "engine/ui/rect_mask.h"
#include "tests/ui/ui_fixture.h"

namespace dm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(UiTest, ClickNeedsDownAndUpOnTheSameButton) {
  GameObject& canvas = MakeCanvas("Canvas");
  Button& a = MakeButton(canvas, "A", {-200, 0});
  MakeButton(canvas, "B", {200, 0});
  std::vector<std::string> log;
  a.onPointerDown.AddListener([&] { log.push_back("down"); });
  a.onPointerUp.AddListener([&] { log.push_back("up"); });

  events().PointerDown(0, {440, 360});
  EXPECT_EQ(a.CurrentState(), Button::State::Pressed);
  EXPECT_EQ(a.targetGraphic->tint, a.pressedColor);
  events().PointerUp(0, {440, 360});
  EXPECT_THAT(clicks, ElementsAre("A"));
  EXPECT_THAT(log, ElementsAre("down", "up"));

  // Down on A, released over B: A gets its up but nobody a click.
  events().PointerDown(0, {440, 360});
  events().PointerMove(0, {840, 360});
  events().PointerUp(0, {840, 360});
  EXPECT_THAT(clicks, ElementsAre("A"));
  EXPECT_THAT(log, ElementsAre("down", "up", "down", "up"));
  EXPECT_EQ(a.CurrentState(), Button::State::Normal);
}

TEST_F(UiTest, HoverHighlightsAndLeavingRestores) {
  GameObject& canvas = MakeCanvas("Canvas");
  Button& a = MakeButton(canvas, "A", {0, 0});
  events().PointerMove(0, {640, 360});
  EXPECT_EQ(a.CurrentState(), Button::State::Highlighted);
  EXPECT_EQ(a.targetGraphic->DisplayedColor(), a.highlightedColor);
  events().PointerMove(0, {10, 10});
  EXPECT_EQ(a.CurrentState(), Button::State::Normal);
  EXPECT_EQ(a.targetGraphic->DisplayedColor(), a.normalColor);
}

// Which of two overlapping buttons a press at their overlap reaches.
struct OverlapCase {
  const char* name;
  int orderFirst, orderSecond;  // canvas sorting orders (-1: the same canvas)
  const char* expect;
};
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class OverlapTest : public UiTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapTest, TheTopmostTakesThePress) {
  const OverlapCase& c = GetParam();
  if (c.orderFirst < 0) {
    GameObject& canvas = MakeCanvas("Canvas");
    MakeButton(canvas, "First", {0, 0});
    MakeButton(canvas, "Second", {30, 0});
  } else {
    MakeButton(MakeCanvas("C1", c.orderFirst), "First", {0, 0});
    MakeButton(MakeCanvas("C2", c.orderSecond), "Second", {30, 0});
  }
  events().PointerDown(1, {660, 360});
  events().PointerUp(1, {660, 360});
  EXPECT_THAT(clicks, ElementsAre(c.expect));
}

INSTANTIATE_TEST_SUITE_P(Cases, OverlapTest,
                         ::testing::Values(OverlapCase{"LaterSiblingOnTop", -1, -1, "Second"},
                                           OverlapCase{"HigherCanvasFirst", 5, 1, "First"},
                                           OverlapCase{"HigherCanvasSecond", 1, 5, "Second"},
                                           OverlapCase{"EqualOrdersCreationOrder", 2, 2, "Second"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(UiTest, NestedCanvasWithOverrideSortingDrawsAndHitsByItsOwnOrder) {
  GameObject& low = MakeCanvas("Low", 0);
  GameObject& high = MakeCanvas("High", 10);
  MakeButton(high, "Top", {0, 0});
  // A popup inside the low canvas, lifted above everything by its own order.
  GameObject& popup = MakeRect(low, "Popup", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Canvas& pc = popup.AddComponent<Canvas>();
  MakeButton(popup, "Popup", {0, 0});
  pc.overrideSorting = false;
  events().PointerDown(1, {640, 360});
  events().PointerUp(1, {640, 360});
  pc.overrideSorting = true;
  pc.sortingOrder = 20;
  events().PointerDown(1, {640, 360});
  events().PointerUp(1, {640, 360});
  EXPECT_THAT(clicks, ElementsAre("Top", "Popup"));
}

TEST_F(UiTest, ABlockingImageOnTopStopsTheButtonUnderIt) {
  GameObject& canvas = MakeCanvas("Canvas");
  Button& b = MakeButton(canvas, "Play", {0, 0});
  GameObject& cover = MakeRect(canvas, "Cover", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Image& img = cover.AddComponent<Image>();
  img.color = glm::vec4(0, 0, 0, 0.5f);

  events().PointerDown(1, {640, 360});
  events().PointerUp(1, {640, 360});
  EXPECT_THAT(clicks, IsEmpty());
  EXPECT_EQ(b.CurrentState(), Button::State::Normal);
  EXPECT_TRUE(events().IsPointerOverUi(glm::vec2(640, 360)));

  img.raycastTarget = false;  // now only drawn, not hit
  events().PointerDown(1, {640, 360});
  events().PointerUp(1, {640, 360});
  cover.SetActive(false);
  events().PointerDown(1, {640, 360});
  events().PointerUp(1, {640, 360});
  EXPECT_THAT(clicks, ElementsAre("Play", "Play"));
}

TEST_F(UiTest, TextLetsPointersThroughUnlessItIsATarget) {
  GameObject& canvas = MakeCanvas("Canvas");
  MakeButton(canvas, "Play", {0, 0});
  GameObject& label = MakeRect(canvas, "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Text& t = label.AddComponent<Text>();
  t.SetText("OVER THE BUTTON");
  EXPECT_FALSE(t.raycastTarget);
  events().PointerDown(1, {640, 360});
  events().PointerUp(1, {640, 360});
  t.raycastTarget = true;
  events().PointerDown(1, {640, 360});
  events().PointerUp(1, {640, 360});
  EXPECT_THAT(clicks, ElementsAre("Play"));
}

TEST_F(UiTest, NonInteractableButtonIgnoresPressesAndShowsDisabledColour) {
  GameObject& canvas = MakeCanvas("Canvas");
  Button& b = MakeButton(canvas, "Play", {0, 0});
  b.targetGraphic->color = glm::vec4(1.0f, 0.5f, 0.5f, 1.0f);
  int downs = 0;
  b.onPointerDown.AddListener([&] { ++downs; });
  b.interactable = false;
  Frames(1);  // the tint follows the flag by LateUpdate
  EXPECT_EQ(b.CurrentState(), Button::State::Disabled);
  EXPECT_EQ(b.targetGraphic->DisplayedColor(), glm::vec4(1.0f, 0.5f, 0.5f, 1.0f) * b.disabledColor);
  events().PointerDown(1, {640, 360});
  EXPECT_NE(b.CurrentState(), Button::State::Pressed);
  events().PointerUp(1, {640, 360});
  EXPECT_EQ(downs, 0);
  EXPECT_THAT(clicks, IsEmpty());
  // Still a UI element: the press does not fall through to the world.
  EXPECT_TRUE(events().IsPointerOverUi(glm::vec2(640, 360)));

  // Going down while disabled and up after re-enabling is no click either.
  events().PointerDown(1, {640, 360});
  b.interactable = true;
  events().PointerUp(1, {640, 360});
  EXPECT_THAT(clicks, IsEmpty());
}

TEST_F(UiTest, FingersArePointersOfTheirOwn) {
  GameObject& canvas = MakeCanvas("Canvas");
  Button& gas = MakeButton(canvas, "Gas", {500, -250});
  Button& brake = MakeButton(canvas, "Brake", {-500, -250});
  const glm::vec2 gasAt = Centre(gas.gameObject()), brakeAt = Centre(brake.gameObject());
  events().PointerDown(1, gasAt);
  events().PointerDown(2, brakeAt);
  EXPECT_TRUE(gas.IsPressed());
  EXPECT_TRUE(brake.IsPressed());
  EXPECT_TRUE(events().IsPointerOverUi(1));
  EXPECT_TRUE(events().IsPointerOverUi(2));
  events().PointerUp(2, brakeAt);  // the other finger keeps gas down
  EXPECT_TRUE(gas.IsPressed());
  EXPECT_FALSE(brake.IsPressed());
  // A third finger on gas, then the first lifts: still pressed by the third.
  events().PointerDown(3, gasAt);
  events().PointerUp(1, gasAt);
  EXPECT_TRUE(gas.IsPressed());
  events().PointerUp(3, gasAt);
  EXPECT_FALSE(gas.IsPressed());
  EXPECT_THAT(clicks, ElementsAre("Brake", "Gas", "Gas"));
  EXPECT_FALSE(events().IsPointerOverUi(1));  // lifted fingers are forgotten
}

TEST_F(UiTest, AMaskClipsHitsToItsRectangle) {
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& view = MakeRect(canvas, "View", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
  view.AddComponent<RectMask>();
  MakeButton(view, "Inside", {0, 0}, {400, 50});
  events().PointerDown(1, {820, 360});  // on the button, outside the mask
  events().PointerUp(1, {820, 360});
  events().PointerDown(1, {640, 360});
  events().PointerUp(1, {640, 360});
  EXPECT_THAT(clicks, ElementsAre("Inside"));
}

TEST_F(UiTest, ADestroyedButtonIsNeverCalled) {
  GameObject& canvas = MakeCanvas("Canvas");
  Button& b = MakeButton(canvas, "Play", {0, 0});
  events().PointerDown(1, {640, 360});
  world().DestroyImmediate(b.gameObject());
  Frames(1);  // its memory goes at the end of this frame
  events().PointerUp(1, {640, 360});
  EXPECT_THAT(clicks, IsEmpty());
  EXPECT_FALSE(events().IsPointerOverUi(glm::vec2(640, 360)));
}

}  // namespace
}  // namespace dm::test
