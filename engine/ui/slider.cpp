/*
 * Keeps a number within its range, shows it through the anchors of the fill and handle, and sets
 * it from pointer positions. Pointer input and direct writes to the field both end in SetValue,
 * which constrains, redraws and then notifies. shown_ remembers the last applied value, so a
 * direct write can be noticed in LateUpdate.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"

namespace dm {

void Slider::Register(TypeBuilder<Slider>& t) {
  t.Field("interactable", &Slider::interactable);
  t.Field("minValue", &Slider::minValue);
  t.Field("maxValue", &Slider::maxValue);
  t.Field("wholeNumbers", &Slider::wholeNumbers);
  t.Field("value", &Slider::value);
  t.Field("fillRect", &Slider::fillRect);
  t.Field("handleRect", &Slider::handleRect);
  t.Field("onValueChanged", &Slider::onValueChanged);
  t.Handler("SetValue", &Slider::SetValue);
}

float Slider::Constrain(float v) const {
  // std::clamp needs ordered bounds, and minValue may be the larger one.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  // Rounding can leave the range, so the result is clamped to the whole numbers inside it: in
  // 0.5..2.6, the value 2.6 rounds to 3 and ends as 2.
  if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
  return v;
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  // Also works for a reversed range: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float v) {
  value = shown_ = Constrain(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  // Compared with shown_ rather than value, because LateUpdate passes in a value that has already
  // been overwritten; comparing value with itself would miss that change.
  const float before = shown_;
  SetValueWithoutNotify(v);
  if (value != before) onValueChanged.Invoke(value);
}

// Constrains and shows the initial value without notifying the handlers.
void Slider::Awake() { SetValueWithoutNotify(value); }

void Slider::OnEnable() { EventSystem::TrackHandler(*this, true); }
void Slider::OnDisable() { EventSystem::TrackHandler(*this, false); }

void Slider::LateUpdate() {
  // The second test catches a value that no longer fits after the limits or wholeNumbers were
  // changed.
  if (value != shown_ || Constrain(value) != value) SetValue(value);
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  if (fillRect && !fillRect->IsDestroyed()) {
    fillRect->anchorMin.x = 0.0f;
    fillRect->anchorMax.x = t;
  }
  if (handleRect && !handleRect->IsDestroyed()) handleRect->anchorMin.x = handleRect->anchorMax.x = t;
}

void Slider::SetFromPointer(glm::vec2 screenPos) {
  const RectTransform* rt = gameObject().GetComponent<RectTransform>();
  if (!rt || !interactable) return;
  const UiPlacement at = PlaceRect(*rt);
  // Avoids dividing by zero, and covers a slider with no canvas above it, whose rectangle is
  // empty.
  if (at.screenRect.size.x <= 0.0f) return;
  // A drag past either end stays at that end. With a left edge of 200 and a width of 400, x = 300
  // gives 0.25, which is 25 in a range of 0 to 100.
  const float t = std::clamp((screenPos.x - at.screenRect.min.x) / at.screenRect.size.x, 0.0f, 1.0f);
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEvent& e) { SetFromPointer(e.position); }
void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e.position); }

}  // namespace dm
