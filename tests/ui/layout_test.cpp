// Rectangles from anchors, pivots, positions, sizes and scales, nested, on
// canvases scaled from the 1280x720 reference to several screens.
#include <gtest/gtest.h>

#include <optional>

#include "tests/ui/ui_fixture.h"

namespace dm::test {
namespace {

// One row of the table below, filled by position, so the order of these fields and of those in
// RectSpec matters. Without a parent the child sits straight on the canvas and parentScale is not
// read.
struct LayoutCase {
  const char* name;
  int screenW, screenH;
  std::optional<RectSpec> parent;
  float parentScale;
  RectSpec child;
  UiRect expectScreen;  // screen pixels, origin bottom-left
};
// GoogleTest finds this by argument-dependent lookup and prints the name, not the raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, PlacesTheRectangle) {
  const LayoutCase& c = GetParam();
  // Replaces the size SetUp chose, before the child is measured; TearDown puts 1280x720 back for
  // the next test.
  UiScreen::SetSize(c.screenW, c.screenH);
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject* parent = &canvas;
  if (c.parent) {
    parent = &MakeRect(canvas, "Parent", *c.parent);
    // The scale acts about the parent's pivot. In ScaledParent a 100x100 box centred at (640, 360)
    // doubles to x 540..740, y 260..460, so the child in its lower left corner starts at (540,
    // 260).
    parent->transform().SetLocalScale(glm::vec3(c.parentScale));
  }
  GameObject& child = MakeRect(*parent, "Child", c.child);
  const UiRect r = ScreenRect(child);
  EXPECT_NEAR(r.min.x, c.expectScreen.min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, c.expectScreen.min.y, 1e-3f);
  EXPECT_NEAR(r.size.x, c.expectScreen.size.x, 1e-3f);
  EXPECT_NEAR(r.size.y, c.expectScreen.size.y, 1e-3f);
}

// On a 1280x720 screen this box covers x 440..840 and y 260..460, which are the numbers the two
// nested rows build on.
const RectSpec kCentreBox{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}};

// The size is added to the span between the anchors, and the pivot decides how the extra is shared
// between the sides. TopStripe spans 1280 by 0, so it is 1280 - 100 = 1180 wide and 60 high; its
// top pivot is at 720 - 10 = 710, which puts the bottom at 650. WideTopRight has the canvas scale
// sqrt(1.828125 * 1.5) = 1.65596, so its left edge is 2340 - 110 * 1.65596 = 2157.845. Row names
// become test names, so they must be unique, without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTest,
    ::testing::Values(
        LayoutCase{"Stretch", 1280, 720, {}, 1, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {{0, 0}, {1280, 720}}},
        LayoutCase{"StretchInset",
                   1280,
                   720,
                   {},
                   1,
                   {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
                   {{10, 20}, {1260, 680}}},
        LayoutCase{"StretchShifted",
                   1280,
                   720,
                   {},
                   1,
                   {{0, 0}, {1, 1}, {0.5f, 0.5f}, {5, -5}, {0, 0}},
                   {{5, -5}, {1280, 720}}},
        LayoutCase{
            "BottomLeft", 1280, 720, {}, 1, {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {{10, 20}, {100, 50}}},
        LayoutCase{
            "TopRight", 1280, 720, {}, 1, {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {{1170, 650}, {100, 50}}},
        LayoutCase{"Centre",
                   1280,
                   720,
                   {},
                   1,
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
                   {{540, 310}, {200, 100}}},
        LayoutCase{"PivotTopLeftAtCentre",
                   1280,
                   720,
                   {},
                   1,
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {200, 100}},
                   {{640, 260}, {200, 100}}},
        LayoutCase{
            "TopStripe", 1280, 720, {}, 1, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-100, 60}}, {{50, 650}, {1180, 60}}},
        LayoutCase{"NestedLeftHalf",
                   1280,
                   720,
                   kCentreBox,
                   1,
                   {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                   {{440, 260}, {200, 200}}},
        LayoutCase{"NestedCorner",
                   1280,
                   720,
                   kCentreBox,
                   1,
                   {{1, 0}, {1, 0}, {1, 0}, {-5, 5}, {50, 20}},
                   {{785, 265}, {50, 20}}},
        LayoutCase{"ScaledParent",
                   1280,
                   720,
                   RectSpec{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}},
                   2,
                   {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}},
                   {{540, 260}, {20, 20}}},
        LayoutCase{
            "FullHdCorner", 1920, 1080, {}, 1, {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {{15, 30}, {150, 75}}},
        LayoutCase{
            "FullHdStretch", 1920, 1080, {}, 1, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {{0, 0}, {1920, 1080}}},
        LayoutCase{"WideTopRight",
                   2340,
                   1080,
                   {},
                   1,
                   {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}},
                   {{2157.8449f, 964.0831f}, {165.5955f, 82.7978f}}},
        LayoutCase{"WideCentre",
                   2340,
                   1080,
                   {},
                   1,
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
                   {{1004.4045f, 457.2022f}, {331.1910f, 165.5955f}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

struct ScaleCase {
  int w, h;
  float match;
  float expect;
};

// The factor is 2 to the power of a blend of log2(w / 1280) and log2(h / 720), where match 0 takes
// the width and 1 the height. For 640x720 at 0.5 that is the mean of -1 and 0, so 2^-0.5 = 0.7071;
// a plain average of the ratios would give 0.75.
TEST_F(UiTest, CanvasScaleBlendsWidthAndHeightInLogSpace) {
  const ScaleCase cases[] = {
      {1280, 720, 0.5f, 1.0f},       {1920, 1080, 0.5f, 1.5f}, {2340, 1080, 0.5f, 1.6559552f},
      {2340, 1080, 0.0f, 1.828125f}, {2340, 1080, 1.0f, 1.5f}, {640, 720, 0.5f, 0.70710678f},
  };
  Canvas& canvas = *MakeCanvas("Canvas").GetComponent<Canvas>();
  for (const ScaleCase& c : cases) {
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactorFor({static_cast<float>(c.w), static_cast<float>(c.h)}), c.expect, 1e-5f)
        << c.w << "x" << c.h << " match " << c.match;
  }
}

// An inner canvas does not apply a second scale. Under the root's 1.5 the panel at (100, 100)
// sized 200 lands at 150 with size 300, and the child stretches over the panel, not the screen.
TEST_F(UiTest, NestedCanvasUsesItsRootsScaleAndItsOwnRect) {
  UiScreen::SetSize(1920, 1080);
  GameObject& root = MakeCanvas("Canvas");
  GameObject& panel = MakeRect(root, "Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}});
  panel.AddComponent<Canvas>().overrideSorting = true;
  GameObject& child = MakeRect(panel, "Child", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  const UiPlacement p = PlaceRect(*child.GetComponent<RectTransform>());
  EXPECT_EQ(p.canvas, root.GetComponent<Canvas>());
  EXPECT_FLOAT_EQ(p.scaleFactor, 1.5f);
  EXPECT_EQ(p.screenRect, (UiRect{{150, 150}, {300, 300}}));
}

// The icon starts stretched over the canvas, where a size delta of 64 would mean 1344 pixels, so
// the call has to allow for the anchors. The pivot stays at (640, 360), hence the corner (640 -
// 32, 360 - 16) = (608, 344).
TEST_F(UiTest, SetNativeSizeTakesTheSpriteSizeAndKeepsThePivot) {
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& go = MakeRect(canvas, "Icon", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Image& img = go.AddComponent<Image>();
  img.sprite = std::make_shared<Sprite>(Sprite{64, 32, {}});
  img.SetNativeSize();
  EXPECT_EQ(ScreenRect(go), (UiRect{{608, 344}, {64, 32}}));
}

}  // namespace
}  // namespace dm::test
