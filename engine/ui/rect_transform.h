#pragma once
// The rectangle of a UI object inside its parent's rectangle.
//
// Canvas space: reference pixels, origin at the bottom-left of the root
// canvas, y up (the same way up as pointer input). The parent's rectangle
// gives an anchor box: anchorMin..anchorMax as fractions of it. The object's
// size is the anchor box's size plus sizeDelta; its pivot (0..1 of its own
// rectangle) sits at the anchor reference point (the anchor box's point at
// the pivot fraction) plus anchoredPosition. The object's Transform local
// scale (x, y) scales it, and everything under it, around the pivot.
// Rotation and the Transform's position play no part.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace dm {

class Canvas;

// An axis-aligned rectangle: min corner and size.
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  bool operator==(const UiRect&) const = default;
};
UiRect Intersect(const UiRect& a, const UiRect& b);

// How a parent's local coordinates map into canvas space: p -> origin + scale * p.
struct UiFrame {
  glm::vec2 origin{0.0f};
  glm::vec2 scale{1.0f};
  glm::vec2 Map(glm::vec2 p) const { return origin + scale * p; }
  // Flipped (negative) scales give the same rectangle the right way round.
  UiRect Map(const UiRect& r) const {
    UiRect m{Map(r.min), r.size * scale};
    for (int i = 0; i < 2; ++i)
      if (m.size[i] < 0.0f) {
        m.min[i] += m.size[i];
        m.size[i] = -m.size[i];
      }
    return m;
  }
};

class RectTransform final : public Component {
  DM_COMPONENT(RectTransform)
 public:
  static void Register(TypeBuilder<RectTransform>& t);

  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // Stretches over the whole parent rectangle.
  void SetStretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
  }
  // The unscaled rectangle in the parent's local coordinates, given the
  // parent's (unscaled) rectangle there.
  UiRect LocalRect(const UiRect& parent) const;
  // The frame in which this object's children live, from the parent's frame.
  UiFrame ChildFrame(const UiFrame& parentFrame, const UiRect& localRect) const;
};

// The rectangle of any UI object, walking up through its parents to the
// nearest root canvas (a canvas that has no canvas above it). Objects with
// no canvas above them get an empty rectangle and `canvas` null.
struct UiPlacement {
  Canvas* canvas = nullptr;  // the root canvas
  UiRect canvasRect;         // reference pixels, y up
  UiRect screenRect;         // screen pixels, origin bottom-left, y up
  float scaleFactor = 1.0f;  // reference pixels -> screen pixels
  // For walking on to the children: the object's unscaled rectangle in its
  // parent's coordinates, and the frame its children's coordinates map by.
  UiRect localRect;
  UiFrame frame;
};
UiPlacement PlaceRect(const RectTransform& rect);

}  // namespace dm
