#pragma once
// A pressable UI element. It tints its target graphic (by default the Image
// on its own object) by state: disabled when not interactable, else pressed
// while any pointer holds it down, highlighted while a pointer is over it,
// normal otherwise. A non-interactable button ignores pointers entirely.
// onPointerDown / onPointerUp follow the pointer; onClick follows an up over
// the same button the pointer went down on.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/data/handler_list.h"
#include "engine/data/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handler.h"

namespace dm {

class Button : public Component, public PointerHandler {
  DM_COMPONENT(Button)
 public:
  static void Register(TypeBuilder<Button>& t);

  bool interactable = true;
  Image* targetGraphic = nullptr;
  glm::vec4 normalColor{1.0f};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  HandlerList onClick;
  HandlerList onPointerDown;
  HandlerList onPointerUp;

  enum class State { Normal, Highlighted, Pressed, Disabled };
  State CurrentState() const;
  glm::vec4 StateTint() const;
  bool IsPressed() const { return pressCount_ > 0; }
  // Puts the state tint on the target graphic (done at each state change and
  // every LateUpdate, so that a changed `interactable` shows the same frame).
  void ApplyTint();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerEnter(const PointerEvent&) override;
  void OnPointerExit(const PointerEvent&) override;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;

 private:
  int pressCount_ = 0;
  int hoverCount_ = 0;
  bool releasedPress_ = false;  // the last up ended a press
};

}  // namespace dm
