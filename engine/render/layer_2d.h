#pragma once
// The 2D layer the UI draws on: coloured/textured quads and text in framebuffer pixels
// (origin top-left, y down), each with an optional clip rectangle and a sort order. Commands
// collect during the frame and are drawn over every camera by Renderer::Render, then cleared.
// Equal orders keep submission order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_types.h"

namespace dm {

class FontLibrary;

enum class FillMode : std::uint8_t {
  None,
  Horizontal,  // keeps the left fillAmount of the quad (right part when fillReverse)
  Vertical,    // keeps the bottom fillAmount (top part when fillReverse)
  Radial,      // a clockwise sweep from 12 o'clock (anticlockwise when fillReverse)
};

struct Quad2D {
  RectF rect{};  // pixels
  Colour colour{1.0f};
  TextureHandle texture{};  // none: plain colour
  RectF uv{0, 0, 1, 1};     // texture sub-rectangle, v down
  RectF clip{};             // empty: no clipping
  int order = 0;
  FillMode fill = FillMode::None;
  float fillAmount = 1.0f;
  bool fillReverse = false;
  float rotation = 0.0f;        // radians, clockwise on screen, around `pivot`
  glm::vec2 pivot{0.5f, 0.5f};  // fraction of `rect` (0,0 top-left)
};

enum class TextAlign2D : std::uint8_t { Left, Centre, Right };

struct TextStyle {
  FontHandle font{};   // none: the renderer's default (DejaVu Sans)
  float size = 24.0f;  // pixel height of the em square
  Colour colour{1.0f};
  TextAlign2D align = TextAlign2D::Left;
  float lineSpacing = 1.0f;  // multiple of the font's line height
};

class Layer2D {
 public:
  // `fonts` may be null for a layer that only draws quads (text then draws nothing).
  explicit Layer2D(FontLibrary* fonts);

  void DrawQuad(const Quad2D& quad);
  // Draws UTF-8 text; '\n' breaks lines. `anchor.y` is the top of the first line; `anchor.x` is
  // the left edge, the centre or the right edge of each line according to style.align.
  void DrawText(std::string_view text, glm::vec2 anchor, const TextStyle& style, RectF clip = {}, int order = 0);
  // Width of the widest line and total height (lines * line height), in pixels.
  glm::vec2 MeasureText(std::string_view text, const TextStyle& style);
  float LineHeight(const TextStyle& style);
  // Breaks lines at spaces so none is wider than maxWidth (a single longer word stays whole);
  // existing '\n' breaks are kept.
  std::string WrapText(std::string_view text, const TextStyle& style, float maxWidth);

  void Clear();

  // What the renderer draws: one vertex quad per entry, sorted at draw time.
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 colour;  // sRGB, straight alpha
    glm::vec2 local;   // 0..1 across the quad, for radial fill
    glm::vec4 params;  // x: 1 = alpha-only texture (glyphs), y: radial fill, z: amount, w: reverse
  };
  struct Entry {
    int order;
    std::uint32_t sequence;
    TextureHandle texture{};  // none: white
    bool glyphs;              // texture is the glyph atlas
    RectF clip{};
    Vertex v[4];
  };
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  FontLibrary* fonts_;
  std::vector<Entry> entries_;
  std::uint32_t sequence_ = 0;
};

}  // namespace dm
