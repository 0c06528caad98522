// The frame's draw list: top-left pixels, canvas and hierarchy order, tints,
// fills, masks, effect copies, and labels broken into positioned lines.
#include <gmock/gmock.h>

#include "engine/ui/rect_mask.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_effects.h"
#include "tests/ui/ui_fixture.h"

namespace dm::test {
namespace {

using ::testing::ElementsAre;

// Build refills the same list, so a reference from an earlier call shows the new frame after the
// next one. Old contents must be replaced, not added to.
class DrawListTest : public UiTest {
 protected:
  const UiDrawList& Build() {
    BuildUiDrawList(world(), layout, list);
    return list;
  }
  UiLayout layout;
  UiDrawList list;
};

// The sorting order beats creation order: High is made first but drawn last. Within a canvas a
// parent comes before its child, so children appear on top. The y flip uses the rect's top edge:
// 720 - 20 - 50 = 650.
TEST_F(DrawListTest, QuadsAreInTopLeftPixelsInCanvasThenHierarchyOrder) {
  GameObject& high = MakeCanvas("High", 3);
  GameObject& low = MakeCanvas("Low", 1);
  MakeRect(high, "H", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}).AddComponent<Image>().color = {1, 0, 0, 1};
  GameObject& back = MakeRect(low, "Back", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  back.AddComponent<Image>().color = {0, 1, 0, 1};
  MakeRect(back, "Front", {}).AddComponent<Image>().color = {0, 0, 1, 1};
  MakeRect(low, "Hidden", {}).AddComponent<Image>();
  // An inactive object gives no quad, so four images make three.
  world().FindByPath("Low/Hidden")->SetActive(false);

  const UiDrawList& l = Build();
  ASSERT_EQ(l.quads.size(), 3u);
  EXPECT_EQ(l.quads[0].color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(l.quads[1].color, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(l.quads[2].color, glm::vec4(1, 0, 0, 1));
  EXPECT_THAT((std::vector<int>{l.quads[0].order, l.quads[1].order, l.quads[2].order}), ElementsAre(0, 1, 2));
  EXPECT_EQ(l.quads[2].sortingOrder, 3);
  const UiPixelRect r = l.quads[2].rect;  // bottom-left (10, 20) in canvas space
  EXPECT_THAT((std::vector<float>{r.x, r.y, r.w, r.h}), ElementsAre(10, 650, 100, 50));
}

// The button is wider than the masked view, and the quad carries the view's rectangle as its clip.
// On a 1280x720 screen a centred 200x100 view starts at 640 - 100 = 540 and 360 - 50 = 310.
TEST_F(DrawListTest, ButtonTintFillAndMaskReachTheQuad) {
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& view = MakeRect(canvas, "View", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
  view.AddComponent<RectMask>();
  Button& b = MakeButton(view, "Go", {0, 0}, {400, 40});
  b.targetGraphic->color = {0.5f, 1, 1, 1};
  b.targetGraphic->fillMethod = FillMethod::Radial360;
  b.targetGraphic->fillAmount = 1.5f;  // shown clamped
  b.targetGraphic->fillOrigin = 2;
  // Pressed and not released, so the list is built while the button shows its pressed tint. The
  // tint multiplies the image's own colour and does not replace it.
  events().PointerDown(1, {640, 360});
  const UiDrawList& l = Build();
  ASSERT_EQ(l.quads.size(), 1u);
  const UiQuad& q = l.quads[0];
  EXPECT_EQ(q.color, glm::vec4(0.5f, 1, 1, 1) * b.pressedColor);
  EXPECT_EQ(q.fillMethod, FillMethod::Radial360);
  EXPECT_FLOAT_EQ(q.fillAmount, 1.0f);
  EXPECT_EQ(q.fillOrigin, 2);
  ASSERT_TRUE(q.clipped);
  EXPECT_THAT((std::vector<float>{q.clip.x, q.clip.y, q.clip.w, q.clip.h}), ElementsAre(540, 310, 200, 100));
}

// One shadow copy, four outline copies and the image itself make six quads. The outline copies the
// image alone: copying the shadow as well would give ten. Copies come first so that the image
// covers them.
TEST_F(DrawListTest, ShadowAndOutlineAddOffsetCopiesFirst) {
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& go = MakeRect(canvas, "Badge", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {50, 50}});
  go.AddComponent<Image>().color = {1, 1, 1, 0.5f};
  Shadow& s = go.AddComponent<Shadow>();
  s.effectDistance = {3, -2};
  s.effectColor = {0, 0, 0, 1};
  Outline& o = go.AddComponent<Outline>();
  o.effectDistance = {1, 1};
  const UiDrawList& l = Build();
  ASSERT_EQ(l.quads.size(), 6u);
  // Canvas y up is screen y down: a shadow 2 below is 2 more pixels down.
  EXPECT_FLOAT_EQ(l.quads[0].rect.x, 103);
  EXPECT_FLOAT_EQ(l.quads[0].rect.y, 720 - 150 + 2);
  EXPECT_FLOAT_EQ(l.quads[0].color.a, 0.5f);  // effect alpha times the graphic's
  std::vector<std::pair<float, float>> outline;
  // Offsets from the image's own top-left corner, (100, 570). An outline is one copy at each
  // diagonal, and their order among themselves is left open.
  for (int i = 1; i < 5; ++i) outline.emplace_back(l.quads[i].rect.x - 100, l.quads[i].rect.y - 570);
  EXPECT_THAT(outline, ::testing::UnorderedElementsAre(std::pair(1.f, -1.f), std::pair(1.f, 1.f), std::pair(-1.f, -1.f),
                                                       std::pair(-1.f, 1.f)));
  EXPECT_EQ(l.quads[5].color, glm::vec4(1, 1, 1, 0.5f));
  EXPECT_FLOAT_EQ(l.quads[5].rect.x, 100);
  // A disabled effect adds no copy: four for the outline and the image remain.
  s.SetEnabled(false);
  EXPECT_EQ(Build().quads.size(), 5u);
}

// "HELLO BIG" is 9 glyphs or 99 px and fits in 100; the next word would make it 165. The space at
// a break is dropped. Width 0 turns wrapping off, leaving the newlines. A word wider than the box,
// here 132 px in 50, stays whole and overflows. An empty line between two newlines is kept, as it
// takes up height.
TEST_F(DrawListTest, BreakLinesWrapsAtWordsAndKeepsNewlines) {
  const ApproximateTextMeasurer m;  // 11 px per glyph at size 20
  EXPECT_THAT(BreakLines("HELLO BIG WORLD", 20, false, 100, m), ElementsAre("HELLO BIG", "WORLD"));
  EXPECT_THAT(BreakLines("A\nB C", 20, false, 0, m), ElementsAre("A", "B C"));
  EXPECT_THAT(BreakLines("ENORMOUSWORD X", 20, false, 50, m), ElementsAre("ENORMOUSWORD", "X"));
  EXPECT_THAT(BreakLines("ONE TWO\n\nTHREE", 20, false, 40, m), ElementsAre("ONE", "TWO", "", "THREE"));
}

struct TextCase {
  const char* name;
  TextAlign align;
  TextVerticalAlign valign;
  // x is the point the line is aligned to, not its left edge: 100, 150 and 200 for left, centre
  // and right in this box.
  float x0, y0;  // first line's anchor, top-left pixels
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextRunTest : public DrawListTest, public ::testing::WithParamInterface<TextCase> {};

// A 100x100 box at top-left (100, 100) with two lines of 24 px height.
TEST_P(TextRunTest, LinesArePlacedInTheBox) {
  // Two lines take 48 of the 100 px. Middle puts half of the remaining 52 above them, so the first
  // line is at 126; Bottom puts all of it there, giving 152.
  const TextCase& c = GetParam();
  GameObject& canvas = MakeCanvas("Canvas");
  // Anchor and pivot are the top-left corner, and canvas y points up, so -100 means 100 px down.
  GameObject& go = MakeRect(canvas, "Label", {{0, 1}, {0, 1}, {0, 1}, {100, -100}, {100, 100}});
  Text& t = go.AddComponent<Text>();
  t.SetText("HELLO BIG WORLD");
  t.fontSize = 20;
  t.alignment = c.align;
  t.verticalAlignment = c.valign;
  const UiDrawList& l = Build();
  ASSERT_EQ(l.texts.size(), 2u);
  EXPECT_EQ(l.texts[0].text, "HELLO BIG");
  EXPECT_EQ(l.texts[1].text, "WORLD");
  EXPECT_FLOAT_EQ(l.texts[0].position.x, c.x0);
  EXPECT_FLOAT_EQ(l.texts[0].position.y, c.y0);
  EXPECT_FLOAT_EQ(l.texts[1].position.y, c.y0 + 24);
  EXPECT_EQ(l.texts[1].alignment, c.align);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextRunTest,
    ::testing::Values(TextCase{"LeftTop", TextAlign::Left, TextVerticalAlign::Top, 100, 100},
                      TextCase{"CentreMiddle", TextAlign::Center, TextVerticalAlign::Middle, 150, 126},
                      TextCase{"RightBottom", TextAlign::Right, TextVerticalAlign::Bottom, 200, 152}),
    [](const auto& i) { return std::string(i.param.name); });

// At 1920 wide the canvas scale is 1.5. It applies to effect offsets as well as to the font, so a
// shadow distance of 2 becomes 3 px. The shadow is a text run of its own, placed before the label
// so that it is drawn beneath.
TEST_F(DrawListTest, TextScalesWithTheCanvasAndTakesItsEffects) {
  UiScreen::SetSize(1920, 1080);
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& go = MakeRect(canvas, "Title", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Text& t = go.AddComponent<Text>();
  t.SetText("DUNMORAVEL");
  t.bold = true;
  go.AddComponent<Shadow>().effectDistance = {2, -2};
  const UiDrawList& l = Build();
  ASSERT_EQ(l.texts.size(), 2u);
  EXPECT_FLOAT_EQ(l.texts[1].size, 48.0f);  // 32 reference pixels at 1.5
  EXPECT_TRUE(l.texts[1].bold);
  EXPECT_FLOAT_EQ(l.texts[0].position.x - l.texts[1].position.x, 3.0f);
  EXPECT_FLOAT_EQ(l.texts[0].position.y - l.texts[1].position.y, 3.0f);
  EXPECT_LT(l.texts[0].order, l.texts[1].order);
  EXPECT_EQ(l.screenWidth, 1920);
}

}  // namespace
}  // namespace dm::test
