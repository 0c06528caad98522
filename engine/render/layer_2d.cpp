/*
 * Collects a 2D layer as a flat list of four-cornered entries, one for each drawn quad or visible
 * glyph. Every entry carries the caller's order and a running sequence number, which records the
 * call order among entries of equal order. Text is split into lines, then placed glyph by glyph
 * with metrics from the font library; measuring, wrapping and drawing share the same pixel size
 * rounding and kerning so that their widths agree. Clip rectangles are only stored with the
 * entries, not applied to the geometry here.
 */
#include "engine/render/layer_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font_library.h"

namespace dm {

// The pointer may be null: quads still work, while text measures as zero, wraps to itself and
// draws nothing. Otherwise the library must outlive the text calls on this layer.
Layer2D::Layer2D(FontLibrary* fonts) : fonts_(fonts) {}

// Clearing the vector keeps its capacity, so refilling a similar layer needs no new allocation.
// The sequence can restart because no older entries remain to compare with.
void Layer2D::Clear() {
  entries_.clear();
  sequence_ = 0;
}

void Layer2D::DrawQuad(const Quad2D& q) {
  RectF r = q.rect;
  RectF uv = q.uv;
  // The amount matters only when a fill mode is set; an unfilled quad is drawn whole even with
  // amount 0.
  float amount = std::clamp(q.fillAmount, 0.0f, 1.0f);
  if (r.Empty() || (q.fill != FillMode::None && amount <= 0.0f)) return;
  // Straight fills are exact geometry: shrink the rectangle and its uvs together.
  if (q.fill == FillMode::Horizontal) {
    // Cutting the same fraction from both rectangles crops the texture instead of squeezing it. At
    // width 200 and amount 0.25 the cut is 150, leaving 50 at the left, or at x + 150 when
    // reversed.
    const float cut = r.w * (1.0f - amount), cutUv = uv.w * (1.0f - amount);
    if (q.fillReverse) {
      r.x += cut;
      uv.x += cutUv;
    }
    r.w -= cut;
    uv.w -= cutUv;
  } else if (q.fill == FillMode::Vertical) {
    // With y pointing down, keeping the bottom means moving the top edge: height 100 at amount 0.3
    // shifts y by 70 and leaves 30.
    const float cut = r.h * (1.0f - amount), cutUv = uv.h * (1.0f - amount);
    if (!q.fillReverse) {  // keep the bottom part
      r.y += cut;
      uv.y += cutUv;
    }
    r.h -= cut;
    uv.h -= cutUv;
  }
  Entry e{};
  e.order = q.order;
  e.sequence = sequence_++;
  e.texture = q.texture;
  e.glyphs = false;
  e.clip = q.clip;
  const bool radial = q.fill == FillMode::Radial;
  // Per-vertex parameters in order: glyph flag, radial flag, fill amount, reverse flag. Radial
  // fills keep the full rectangle and pass their amount on here. DrawText fills the same layout,
  // so the two must change together.
  const glm::vec4 params(0.0f, radial ? 1.0f : 0.0f, amount, q.fillReverse ? 1.0f : 0.0f);
  const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 c = corners[i];
    e.v[i] = {{r.x + c.x * r.w, r.y + c.y * r.h}, {uv.x + c.x * uv.w, uv.y + c.y * uv.h}, q.colour, c, params};
  }
  if (q.rotation != 0.0f) {
    // Pivot on the full rectangle, so a filling gauge turns about the same point as its track.
    const glm::vec2 pivot(q.rect.x + q.pivot.x * q.rect.w, q.rect.y + q.pivot.y * q.rect.h);
    const float c = std::cos(q.rotation), s = std::sin(q.rotation);
    for (Vertex& v : e.v) {
      const glm::vec2 d = v.position - pivot;
      v.position = pivot + glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c);  // y down: clockwise
    }
  }
  entries_.push_back(e);
}

float Layer2D::LineHeight(const TextStyle& style) {
  if (!fonts_) return std::round(style.size * style.lineSpacing);
  const FontHandle font = style.font ? style.font : fonts_->Default();
  // Rounds to whole pixels but never below 1, so size 13.5 becomes 14 and size 0.3 becomes 1. The
  // other text methods repeat this expression and must stay in step with it.
  const int px = std::max(1, static_cast<int>(std::lround(style.size)));
  return std::round(fonts_->LineHeight(font, px) * style.lineSpacing);
}

namespace {
// Width of one line in pixels, with kerning.
float LineWidth(FontLibrary& fonts, FontHandle font, int px, std::string_view line) {
  float w = 0.0f;
  char32_t prev = 0;
  // NextCodePoint advances i, which is why the loop has no increment. A code point without a glyph
  // adds no advance but still counts as the left neighbour for kerning.
  for (std::size_t i = 0; i < line.size();) {
    const char32_t cp = NextCodePoint(line, i);
    if (prev) w += fonts.Kerning(font, px, prev, cp);
    if (const GlyphInfo* g = fonts.Glyph(font, px, cp)) w += g->advance;
    prev = cp;
  }
  return w;
}

template <typename Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
  // Empty pieces are passed on too: "a\n\nb" gives "a", "" and "b", and a trailing newline adds an
  // empty last line. Empty text still produces one call, so it measures one line high.
  std::size_t start = 0;
  int index = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', start);
    fn(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start), index++);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}
}  // namespace

glm::vec2 Layer2D::MeasureText(std::string_view text, const TextStyle& style) {
  if (!fonts_) return {0.0f, 0.0f};
  const FontHandle font = style.font ? style.font : fonts_->Default();
  const int px = std::max(1, static_cast<int>(std::lround(style.size)));
  float width = 0.0f;
  int lines = 0;
  ForEachLine(text, [&](std::string_view line, int) {
    width = std::max(width, LineWidth(*fonts_, font, px, line));
    ++lines;
  });
  return {width, static_cast<float>(lines) * LineHeight(style)};
}

std::string Layer2D::WrapText(std::string_view text, const TextStyle& style, float maxWidth) {
  if (!fonts_) return std::string(text);
  const FontHandle font = style.font ? style.font : fonts_->Default();
  const int px = std::max(1, static_cast<int>(std::lround(style.size)));
  std::string out;
  out.reserve(text.size());
  ForEachLine(text, [&](std::string_view line, int index) {
    if (index > 0) out += '\n';
    std::string current;
    std::size_t start = 0;
    // The <= lets an empty line, or the empty word after a trailing space, run through once; start
    // then becomes size + 1 and the loop ends.
    while (start <= line.size()) {
      std::size_t end = line.find(' ', start);
      if (end == std::string_view::npos) end = line.size();
      const std::string_view word = line.substr(start, end - start);
      std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
      // Greedy wrapping: if "aa bb" fits but "aa bb cc" does not, the first two words are emitted
      // and "cc" starts the next line in place of the space. A word wider than maxWidth is not
      // split, since an empty current line accepts whatever comes. The whole candidate is measured
      // again to include kerning around the space.
      if (!current.empty() && LineWidth(*fonts_, font, px, candidate) > maxWidth) {
        out += current;
        out += '\n';
        current = std::string(word);
      } else {
        current = std::move(candidate);
      }
      start = end + 1;
    }
    out += current;
  });
  return out;
}

void Layer2D::DrawText(std::string_view text, glm::vec2 anchor, const TextStyle& style, RectF clip, int order) {
  if (!fonts_) return;
  const FontHandle font = style.font ? style.font : fonts_->Default();
  if (!font) return;
  const int px = std::max(1, static_cast<int>(std::lround(style.size)));
  const float lineHeight = LineHeight(style);
  const float ascender = std::round(fonts_->Ascender(font, px));
  ForEachLine(text, [&](std::string_view line, int index) {
    float x = anchor.x;
    if (style.align != TextAlign2D::Left) {
      const float w = LineWidth(*fonts_, font, px, line);
      x -= style.align == TextAlign2D::Centre ? w * 0.5f : w;
    }
    x = std::round(x);
    // The anchor marks the top of the first line. With y 10.4, ascender 15 and line height 18, the
    // second baseline lies at 10 + 15 + 18 = 43.
    const float baseline = std::round(anchor.y) + ascender + lineHeight * static_cast<float>(index);
    char32_t prev = 0;
    for (std::size_t i = 0; i < line.size();) {
      const char32_t cp = NextCodePoint(line, i);
      if (prev) x += fonts_->Kerning(font, px, prev, cp);
      prev = cp;
      const GlyphInfo* g = fonts_->Glyph(font, px, cp);
      if (!g) continue;
      // Glyphs without a bitmap, such as a space, add no entry but still move the pen below.
      if (g->width > 0 && g->height > 0) {
        Entry e{};
        e.order = order;
        e.sequence = sequence_++;
        e.glyphs = true;
        e.clip = clip;
        // Only the drawn position is rounded. The pen x keeps its fraction, so rounding errors do
        // not build up along the line.
        const float gx = std::round(x) + static_cast<float>(g->bearingX);
        const float gy = baseline - static_cast<float>(g->bearingY);
        const float w = static_cast<float>(g->width), h = static_cast<float>(g->height);
        const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
          const glm::vec2 c = corners[k];
          // Glyph uvs stay in atlas pixels; the renderer scales them by the atlas size.
          e.v[k] = {{gx + c.x * w, gy + c.y * h},
                    {g->x + c.x * w, g->y + c.y * h},
                    style.colour,
                    c,
                    glm::vec4(1.0f, 0.0f, 1.0f, 0.0f)};
        }
        entries_.push_back(e);
      }
      x += g->advance;
    }
  });
}

}  // namespace dm
