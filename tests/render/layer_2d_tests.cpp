// The 2D layer's geometry: text measuring, line breaks, alignment, fills; UTF-8 decoding.
// Runs without GL: glyphs come from FreeType into the CPU-side atlas.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/render/font_library.h"
#include "engine/render/layer_2d.h"

namespace dm {
namespace {

class Layer2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the font nothing can be measured, so the tests are skipped, not failed. The skip
    // returns from SetUp, and the test body does not run.
    if (!std::filesystem::exists(kDefaultFontPath)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    style.size = 20.0f;
  }
  // Horizontal extent of the glyph quads queued so far.
  std::pair<float, float> InkSpan() const {
    // The extremes start swapped so that the first quad replaces both. With no quads queued, lo
    // stays above hi. Corner 0 is the top left of a quad and corner 1 the top right.
    float lo = 1e9f, hi = -1e9f;
    for (const Layer2D::Entry& e : layer.Entries()) {
      lo = std::min(lo, e.v[0].position.x);
      hi = std::max(hi, e.v[1].position.x);
    }
    return {lo, hi};
  }
  // The layer keeps a pointer to the font library, so the library has to be declared first: it is
  // then built before the layer and destroyed after it.
  FontLibrary fonts;
  Layer2D layer{&fonts};
  TextStyle style;
};

TEST_F(Layer2DTest, MeasureGrowsWithTextAndCountsLines) {
  const glm::vec2 one = layer.MeasureText("DUN", style);
  const glm::vec2 two = layer.MeasureText("DUNMORAVEL", style);
  EXPECT_GT(one.x, 10.0f);
  EXPECT_GT(two.x, one.x * 2.0f);
  const float line = layer.LineHeight(style);
  EXPECT_GT(line, style.size);  // DejaVu's line gap makes a line taller than the em
  EXPECT_FLOAT_EQ(one.y, line);
  // The line break at the end opens a third, empty line, which counts towards the height but not
  // the width.
  const glm::vec2 lines = layer.MeasureText("DUNMORAVEL\nDUN\n", style);
  EXPECT_FLOAT_EQ(lines.x, two.x);  // widest line
  EXPECT_FLOAT_EQ(lines.y, 3.0f * line);
}

TEST_F(Layer2DTest, LineBreaksMoveGlyphsDownOneLine) {
  layer.DrawText("A\nA", {100, 50}, style);
  // The line break itself queues no quad, so there is one entry for each A.
  ASSERT_EQ(layer.Entries().size(), 2u);
  const float dy = layer.Entries()[1].v[0].position.y - layer.Entries()[0].v[0].position.y;
  EXPECT_FLOAT_EQ(dy, layer.LineHeight(style));
  EXPECT_FLOAT_EQ(layer.Entries()[1].v[0].position.x, layer.Entries()[0].v[0].position.x);
}

struct AlignCase {
  TextAlign2D align;
  float expectedLeftOffset;  // in multiples of the text width, relative to the anchor
};

TEST_F(Layer2DTest, AlignmentPlacesTheLineAroundTheAnchor) {
  const float width = layer.MeasureText("MORAVEL", style).x;
  // For right alignment the anchor at x 400 is where the text ends, so it starts a full width to
  // the left; centred text starts half a width to the left.
  const AlignCase cases[] = {{TextAlign2D::Left, 0.0f}, {TextAlign2D::Centre, -0.5f}, {TextAlign2D::Right, -1.0f}};
  for (const AlignCase& c : cases) {
    // Entries pile up from one draw to the next, so without clearing, InkSpan would also cover the
    // earlier cases.
    layer.Clear();
    style.align = c.align;
    layer.DrawText("MORAVEL", {400, 10}, style);
    const auto [lo, hi] = InkSpan();
    // Ink starts within a couple of pixels of the pen (side bearing) and spans about the width.
    EXPECT_NEAR(lo, 400.0f + c.expectedLeftOffset * width, 3.0f) << static_cast<int>(c.align);
    EXPECT_NEAR(hi - lo, width, 4.0f) << static_cast<int>(c.align);
  }
}

TEST_F(Layer2DTest, GlyphsAreAlphaQuadsWithAtlasPixelUvs) {
  // The rectangle is the clip area and 7 the draw order; both have to arrive unchanged in the
  // queued entry.
  layer.DrawText("W", {0, 0}, style, RectF{1, 2, 3, 4}, 7);
  ASSERT_EQ(layer.Entries().size(), 1u);
  const Layer2D::Entry& e = layer.Entries()[0];
  EXPECT_TRUE(e.glyphs);
  EXPECT_EQ(e.order, 7);
  EXPECT_FLOAT_EQ(e.clip.w, 3.0f);
  // uv spans exactly the glyph's pixel size inside the atlas.
  EXPECT_FLOAT_EQ(e.v[2].uv.x - e.v[0].uv.x, e.v[2].position.x - e.v[0].position.x);
  // Texture coordinates are in atlas pixels and not in the range 0 to 1, so the atlas size is
  // their upper limit.
  EXPECT_LE(e.v[2].uv.x, static_cast<float>(fonts.AtlasSize()));
  EXPECT_GT(fonts.AtlasVersion(), 1u);
}

TEST_F(Layer2DTest, SpacesAdvanceWithoutQuads) {
  layer.DrawText("A A", {0, 0}, style);
  // The space moves the pen but has nothing to draw, so only the two letters are queued.
  EXPECT_EQ(layer.Entries().size(), 2u);
}

TEST_F(Layer2DTest, WrapBreaksAtSpacesWithinTheWidth) {
  const std::string text = "Deliver the timber to the sawmill before dark\nKeep it slow";
  // The extra pixel keeps rounding from deciding whether the three words fit, and it is far too
  // little for a fourth.
  const float width = layer.MeasureText("Deliver the timber", style).x + 1.0f;
  const std::string wrapped = layer.WrapText(text, style, width);
  // A break takes the place of the space, so no line starts or ends with one. The line break
  // already in the text stays, and the wrapping starts afresh after it.
  EXPECT_EQ(wrapped, "Deliver the timber\nto the sawmill\nbefore dark\nKeep it slow");
  std::size_t start = 0;
  // The last line has no break after it, so the end of the text is used instead. Start then moves
  // to one past the size, which ends the loop.
  while (start <= wrapped.size()) {
    std::size_t end = wrapped.find('\n', start);
    if (end == std::string::npos) end = wrapped.size();
    EXPECT_LE(layer.MeasureText(wrapped.substr(start, end - start), style).x, width);
    start = end + 1;
  }
  // A word longer than the width stays whole on its own line.
  EXPECT_EQ(layer.WrapText("a Dunmoravelshire b", style, 30.0f), "a\nDunmoravelshire\nb");
}

TEST_F(Layer2DTest, AnUnloadableFontIsAClearError) {
  std::string error;
  EXPECT_FALSE(fonts.Load("/nonexistent/font.ttf", &error));
  EXPECT_EQ(error, "/nonexistent/font.ttf: cannot open font file");
}

// The uv rectangle has to be cut by the same share as the quad, otherwise the whole image would be
// squeezed into the filled part.
struct FillCase {
  const char* name;
  FillMode mode;
  bool reverse;
  RectF rect;  // expected rectangle for a 100x40 quad at (10, 20), 25% filled
  RectF uv;
};

TEST(Layer2DFill, StraightFillsCutTheQuadAndItsUvs) {
  // A quarter of the 100 wide quad is 25, and the reversed fill starts at 10 + 75 = 85. Screen y
  // grows downwards, so a fill from the bottom keeps the lowest 10 of 40 and starts at 20 + 30 =
  // 50.
  const FillCase cases[] = {
      {"horizontal", FillMode::Horizontal, false, {10, 20, 25, 40}, {0, 0, 0.25f, 1}},
      {"horizontal reversed", FillMode::Horizontal, true, {85, 20, 25, 40}, {0.75f, 0, 0.25f, 1}},
      {"vertical (from the bottom)", FillMode::Vertical, false, {10, 50, 100, 10}, {0, 0.75f, 1, 0.25f}},
      {"vertical reversed", FillMode::Vertical, true, {10, 20, 100, 10}, {0, 0, 1, 0.25f}},
  };
  for (const FillCase& c : cases) {
    // Plain quads need no glyphs, so the layer works here without a font library.
    Layer2D layer(nullptr);
    Quad2D q;
    q.rect = {10, 20, 100, 40};
    q.fill = c.mode;
    q.fillReverse = c.reverse;
    q.fillAmount = 0.25f;
    layer.DrawQuad(q);
    ASSERT_EQ(layer.Entries().size(), 1u) << c.name;
    const Layer2D::Vertex* v = layer.Entries()[0].v;
    EXPECT_FLOAT_EQ(v[0].position.x, c.rect.x) << c.name;
    EXPECT_FLOAT_EQ(v[0].position.y, c.rect.y) << c.name;
    EXPECT_FLOAT_EQ(v[2].position.x - v[0].position.x, c.rect.w) << c.name;
    EXPECT_FLOAT_EQ(v[2].position.y - v[0].position.y, c.rect.h) << c.name;
    EXPECT_FLOAT_EQ(v[0].uv.x, c.uv.x) << c.name;
    EXPECT_FLOAT_EQ(v[0].uv.y, c.uv.y) << c.name;
    EXPECT_FLOAT_EQ(v[2].uv.x - v[0].uv.x, c.uv.w) << c.name;
    EXPECT_FLOAT_EQ(v[2].uv.y - v[0].uv.y, c.uv.h) << c.name;
  }
}

TEST(Layer2DFill, RadialFillIsLeftToTheShaderAndEmptyFillsDrawNothing) {
  Layer2D layer(nullptr);
  Quad2D q;
  q.rect = {0, 0, 50, 50};
  q.fill = FillMode::Radial;
  q.fillAmount = 0.4f;
  layer.DrawQuad(q);
  // The same quad is drawn again with nothing filled, and then with no width and no fill mode.
  // Neither may queue an entry, so only the first draw is counted below.
  q.fillAmount = 0.0f;
  layer.DrawQuad(q);
  q.rect = {0, 0, 0, 10};
  q.fill = FillMode::None;
  layer.DrawQuad(q);
  ASSERT_EQ(layer.Entries().size(), 1u);
  const Layer2D::Vertex& v = layer.Entries()[0].v[0];
  // The vertex parameters carry the fill to the shader: y marks the quad as radial and z holds the
  // filled share.
  EXPECT_FLOAT_EQ(v.params.y, 1.0f);
  EXPECT_FLOAT_EQ(v.params.z, 0.4f);
  EXPECT_FLOAT_EQ(layer.Entries()[0].v[2].position.x, 50.0f);  // geometry untouched
}

TEST(Layer2DRotation, TurnsClockwiseAboutThePivot) {
  Layer2D layer(nullptr);
  Quad2D q;
  q.rect = {100, 100, 40, 20};
  q.rotation = glm::radians(90.0f);
  // The pivot defaults to the centre of the quad. With y pointing down, a quarter turn clockwise
  // takes an offset (x, y) to (-y, x), so the top-left corner's (-20, -10) becomes (10, -20).
  layer.DrawQuad(q);
  // The pivot is relative to the quad, so (0, 0) is its top-left corner. The offset (40, 0) of the
  // top-right corner then turns into (0, 40).
  q.pivot = {0, 0};
  layer.DrawQuad(q);
  ASSERT_EQ(layer.Entries().size(), 2u);
  // About the centre (120, 110): the top-left corner (100, 100) goes to the top-right side.
  const glm::vec2 centreTurn = layer.Entries()[0].v[0].position;
  EXPECT_NEAR(centreTurn.x, 130.0f, 1e-4f);
  EXPECT_NEAR(centreTurn.y, 90.0f, 1e-4f);
  // About the top-left corner: the top-right corner (140, 100) swings down to (100, 140).
  const glm::vec2 cornerTurn = layer.Entries()[1].v[1].position;
  EXPECT_NEAR(cornerTurn.x, 100.0f, 1e-4f);
  EXPECT_NEAR(cornerTurn.y, 140.0f, 1e-4f);
}

TEST(Utf8, DecodesAndReplacesBadBytes) {
  struct Case {
    std::string text;
    std::vector<char32_t> expected;
  };
  // A bad sequence gives one replacement character and must not swallow the valid byte after it:
  // in the row with 0xC3 and a bracket, the bracket is still decoded on its own.
  const Case cases[] = {
      {"Ab", {U'A', U'b'}},
      {"\xC3\xA9", {0xE9}},               // é
      {"\xE2\x82\xAC!", {0x20AC, U'!'}},  // €
      {"\xF0\x9F\x9A\x9A", {0x1F69A}},    // a truck
      {"\xFFx", {0xFFFD, U'x'}},          // invalid lead byte
      {"\xC3(", {0xFFFD, U'('}},          // bad continuation
      {"\xE2\x82", {0xFFFD}},             // truncated at the end
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    // NextCodePoint moves i past what it has read. It has to advance by at least one byte even on
    // bad input, or this loop would never end.
    for (std::size_t i = 0; i < c.text.size();) got.push_back(NextCodePoint(c.text, i));
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

}  // namespace
}  // namespace dm
