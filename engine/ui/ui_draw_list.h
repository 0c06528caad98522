#pragma once
// What the UI asks the renderer to draw this frame: quads and text runs in
// screen pixels with the origin at the top-left and y down (the 2D layer's
// framebuffer pixels). `order` is the drawing order over both lists (0
// first; later over earlier), already sorted by canvas and hierarchy;
// `sortingOrder` is the canvas order an item came from. Effects (shadows,
// outlines) are separate items drawn just before their graphic.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace dm {

struct UiPixelRect {
  float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size
};

struct UiQuad {
  UiPixelRect rect;
  glm::vec4 color{1.0f};
  SpriteRef sprite;  // null: plain colour
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool clipped = false;
  UiPixelRect clip;  // used when clipped
  int sortingOrder = 0;
  int order = 0;
};

// One laid-out line of a label. position.x is the left edge, the centre or
// the right edge of the line by `alignment`; position.y is the line's top.
struct UiTextRun {
  std::string text;
  glm::vec2 position{0.0f};
  float size = 0.0f;  // screen pixels
  glm::vec4 color{1.0f};
  TextAlign alignment = TextAlign::Left;
  bool bold = false;
  bool clipped = false;
  UiPixelRect clip;
  int sortingOrder = 0;
  int order = 0;
};

struct UiDrawList {
  std::vector<UiQuad> quads;
  std::vector<UiTextRun> texts;
  int screenWidth = 0;
  int screenHeight = 0;
  void Clear() {
    quads.clear();
    texts.clear();
  }
  size_t size() const { return quads.size() + texts.size(); }
};

}  // namespace dm
