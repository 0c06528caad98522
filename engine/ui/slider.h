#pragma once
// A value between minValue and maxValue, set by dragging along the slider's
// own rectangle from left (min) to right (max). The value is always clamped
// and, with wholeNumbers, rounded. fillRect is stretched from the left to
// the value and handleRect sits at the value (both by their anchors).
// onValueChanged gets the new value each time it changes (see
// value_handler_list.h for how bound handlers receive it); a value written
// straight into the field (scripts, scene) counts as a change at the next
// LateUpdate.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/value_handler_list.h"

namespace dm {

class Slider : public Component, public PointerHandler {
  DM_COMPONENT(Slider)
 public:
  static void Register(TypeBuilder<Slider>& t);

  bool interactable = true;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  float value = 0.0f;
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  ValueHandlerList<float> onValueChanged;

  // Clamps (and rounds), moves the fill and handle, and calls onValueChanged
  // when the result differs from the current value.
  void SetValue(float v);
  // Without calling onValueChanged.
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;
  float Constrain(float v) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

 private:
  void UpdateVisuals();
  void SetFromPointer(glm::vec2 screenPos);
  float shown_ = 0.0f;  // the value last applied and announced
};

}  // namespace dm
