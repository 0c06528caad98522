#pragma once
// The root of a UI tree. A root canvas (no canvas above it) covers the whole
// screen; its children are laid out in reference pixels of a 1280x720
// design, scaled to the screen by one factor:
//
//   scale = 2 ^ lerp(log2(screenW / 1280), log2(screenH / 720), matchWidthOrHeight)
//
// a blend of the width and height ratios in log space, so that 0.5 treats a
// wider and a taller screen alike (the default: 0.5). Canvases are drawn and
// hit-tested by sortingOrder, higher on top. A nested canvas is drawn as a
// part of its parent canvas unless overrideSorting is set, in which case it
// is drawn in its own place by its own sortingOrder (its layout still comes
// from its parents).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace dm {

class Canvas final : public Component {
  DM_COMPONENT(Canvas)
 public:
  static void Register(TypeBuilder<Canvas>& t);

  int sortingOrder = 0;
  bool overrideSorting = false;
  float matchWidthOrHeight = 0.5f;
  glm::vec2 referenceResolution{1280.0f, 720.0f};

  // True when no canvas is above this one.
  bool IsRoot() const;
  // The order this canvas draws with: its own when root or overriding,
  // else its parent canvas's.
  int EffectiveSortingOrder() const;
  // Reference pixels -> screen pixels for a screen of that size.
  float ScaleFactorFor(glm::vec2 screen) const;
  // For the current UiScreen size (a nested canvas uses its root's).
  float ScaleFactor() const;
  // The canvas's own parent canvas, or null.
  Canvas* ParentCanvas() const;

  // Every live (active and enabled) canvas of the process, any world; kept
  // by OnEnable/OnDisable so that the per-frame walk need not search.
  static const std::vector<Canvas*>& Live();
  // Creation order, for ties between equal sorting orders.
  uint64_t serial() const { return serial_; }

  Canvas();
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t serial_;
};

}  // namespace dm
