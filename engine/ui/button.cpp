/*
 * Turns pointer events into a tint and three handler lists. Enter and exit, down and up keep two
 * counters, from which the state and then the tint are derived. A click depends on the up that
 * came just before it, so the up event has to be delivered first.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"

namespace dm {

void Button::Register(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable);
  t.Field("targetGraphic", &Button::targetGraphic);
  t.Field("normalColor", &Button::normalColor);
  t.Field("highlightedColor", &Button::highlightedColor);
  t.Field("pressedColor", &Button::pressedColor);
  t.Field("disabledColor", &Button::disabledColor);
  t.Field("onClick", &Button::onClick);
  t.Field("onPointerDown", &Button::onPointerDown);
  t.Field("onPointerUp", &Button::onPointerUp);
}

// The order is the priority: disabled hides a press, and a press hides a hover.
Button::State Button::CurrentState() const {
  if (!interactable) return State::Disabled;
  if (pressCount_ > 0) return State::Pressed;
  if (hoverCount_ > 0) return State::Highlighted;
  return State::Normal;
}

glm::vec4 Button::StateTint() const {
  switch (CurrentState()) {
    case State::Disabled:
      return disabledColor;
    case State::Pressed:
      return pressedColor;
    case State::Highlighted:
      return highlightedColor;
    case State::Normal:
      break;
  }
  return normalColor;
}

void Button::ApplyTint() {
  if (targetGraphic && !targetGraphic->IsDestroyed()) targetGraphic->tint = StateTint();
}

void Button::Awake() {
  // Keeps a graphic that was set beforehand; the object's own Image is only the fallback.
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Image>();
}

void Button::OnEnable() {
  EventSystem::TrackHandler(*this, true);
  ApplyTint();
}

void Button::OnDisable() {
  EventSystem::TrackHandler(*this, false);
  // Presses and hovers in progress are dropped, so the button does not come back stuck in either
  // state.
  pressCount_ = hoverCount_ = 0;
  ApplyTint();
}

void Button::LateUpdate() { ApplyTint(); }

void Button::OnPointerEnter(const PointerEvent&) {
  ++hoverCount_;
  ApplyTint();
}

void Button::OnPointerExit(const PointerEvent&) {
  if (hoverCount_ > 0) --hoverCount_;
  ApplyTint();
}

void Button::OnPointerDown(const PointerEvent&) {
  if (!interactable) return;
  ++pressCount_;
  ApplyTint();
  onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEvent&) {
  releasedPress_ = pressCount_ > 0;
  if (!releasedPress_) return;  // went down while not interactable
  // The count drops even if the button was made non-interactable mid-press; only the handlers are
  // held back.
  --pressCount_;
  ApplyTint();
  if (interactable) onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
  // Only the up that ends a press this button took counts as a click.
  if (interactable && releasedPress_) onClick.Invoke();
  releasedPress_ = false;
}

}  // namespace dm
