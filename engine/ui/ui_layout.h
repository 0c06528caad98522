#pragma once
// One walk over every active canvas, in drawing order, placing each UI
// object and listing its graphics (Image and Text components). The draw
// list and the pointer hit tests both come from this walk, so what is drawn
// on top is what a pointer hits first.
//
// Order: root canvases and nested canvases with overrideSorting are layers,
// sorted by sortingOrder (lowest first, equal orders in creation order).
// Inside a layer, objects go depth-first in hierarchy order, a parent before
// its children, so later siblings are drawn over earlier ones.
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace dm {

class Image;
class Text;

struct UiGraphicEntry {
  Component* graphic = nullptr;  // an Image or a Text
  Image* image = nullptr;        // one of these two is set
  Text* text = nullptr;
  UiRect screenRect;  // screen pixels, origin bottom-left
  UiRect clip;        // screen pixels; meaningful when clipped
  bool clipped = false;
  int sortingOrder = 0;
  float scaleFactor = 1.0f;  // reference pixels -> screen pixels
};

struct UiLayout {
  std::vector<UiGraphicEntry> graphics;
  void Clear() { graphics.clear(); }
};

// Clears `out` and fills it (its storage is reused from frame to frame).
void LayoutUi(const World& world, UiLayout& out);

}  // namespace dm
