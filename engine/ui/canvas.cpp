/*
 * Holds the process-wide list of enabled canvases and works out, for one canvas, its draw order
 * and its scale from reference to screen pixels. Both answers come from walking up the Transform
 * parents on each call. Nothing is cached, so a moved object or a changed field counts from the
 * next call on.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/ui_screen.h"

namespace dm {

namespace {
std::vector<Canvas*>& LiveList() {
  static std::vector<Canvas*> list;
  return list;
}
uint64_t gNextSerial = 0;
}  // namespace

Canvas::Canvas() : serial_(gNextSerial++) {}

const std::vector<Canvas*>& Canvas::Live() { return LiveList(); }

void Canvas::OnEnable() { LiveList().push_back(this); }

void Canvas::OnDisable() { std::erase(LiveList(), this); }

void Canvas::Register(TypeBuilder<Canvas>& t) {
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("overrideSorting", &Canvas::overrideSorting);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.Field("referenceResolution", &Canvas::referenceResolution);
}

Canvas* Canvas::ParentCanvas() const {
  for (Transform* t = gameObject().transform().Parent(); t; t = t->Parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

bool Canvas::IsRoot() const { return ParentCanvas() == nullptr; }

int Canvas::EffectiveSortingOrder() const {
  if (overrideSorting) return sortingOrder;
  const Canvas* parent = ParentCanvas();
  return parent ? parent->EffectiveSortingOrder() : sortingOrder;
}

float Canvas::ScaleFactorFor(glm::vec2 screen) const {
  // At least one reference pixel per axis, so a zero or negative resolution cannot break the
  // divisions and logarithms below.
  const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1.0f));
  const float logW = std::log2(screen.x / reference.x);
  const float logH = std::log2(screen.y / reference.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // For a 2560x720 screen with the default reference and match, logW is 1 and logH is 0, giving
  // 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

float Canvas::ScaleFactor() const {
  // Only the topmost canvas's referenceResolution and matchWidthOrHeight count; those of a nested
  // canvas are ignored here.
  const Canvas* root = this;
  while (const Canvas* up = root->ParentCanvas()) root = up;
  return root->ScaleFactorFor(UiScreen::Size());
}

}  // namespace dm
