#include "game/ui/ui_transition.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/audio_controller.h"

namespace dm::game {

namespace {
// The rectangle to move, or null when there is nothing to move: no
// RectTransform, or the object is on its way out (a scene being unloaded
// disables everything; a tween must not be started on it then).
RectTransform* Movable(const Component& c) {
  if (c.IsDestroyed() || !c.HasObject() || c.gameObject().IsDestroyed()) return nullptr;
  return c.gameObject().GetComponent<RectTransform>();
}
}  // namespace

void UITransition::Register(TypeBuilder<UITransition>& t) {
  t.Field("IsSpecial", &UITransition::IsSpecial);
  t.Field("InPosition", &UITransition::InPosition);
  t.Field("OutPosition", &UITransition::OutPosition);
  t.Field("InTransitionEffect", &UITransition::InTransitionEffect);
  t.Field("OutTransitionEffect", &UITransition::OutTransitionEffect);
  t.Field("TransitionTime", &UITransition::TransitionTime);
  t.Handler("SetInPosition", &UITransition::SetInPosition);
  t.Handler("TransitionIn", &UITransition::TransitionIn);
  t.Handler("TransitionOut", &UITransition::TransitionOut);
}

// The tween package needs no set-up of its own: its runner appears with the
// first tween.
void UITransition::Awake() {
  if (IsSpecial) SetInPosition();
}

void UITransition::OnEnable() {
  if (IsSpecial) TransitionIn();
}

void UITransition::OnDisable() {
  if (IsSpecial) TransitionOut();
}

void UITransition::OnDestroy() { slide_.Kill(); }

void UITransition::SetInPosition() {
  if (RectTransform* rect = Movable(*this)) InPosition = rect->anchoredPosition;
}

void UITransition::TransitionIn() { Slide(OutPosition, InPosition, InTransitionEffect); }

void UITransition::TransitionOut() { Slide(InPosition, OutPosition, OutTransitionEffect); }

void UITransition::Slide(glm::vec2 from, glm::vec2 to, tween::Ease ease) {
  RectTransform* rect = Movable(*this);
  if (!rect) return;
  slide_.Kill();
  rect->anchoredPosition = from;
  slide_ = tween::AnchorPosTo(*rect, to, TransitionTime).SetEase(ease).SetUpdate(true);
}

void TransitionComunicator::Register(TypeBuilder<TransitionComunicator>& t) {
  t.Field("ChildWithTransitions", &TransitionComunicator::ChildWithTransitions);
}

void TransitionComunicator::Awake() {
  for (UITransition* child : ChildWithTransitions)
    if (child && !child->IsDestroyed()) child->SetInPosition();
}

void TransitionComunicator::OnEnable() {
  AudioController::Instance().PlaySFX("Transition");
  for (UITransition* child : ChildWithTransitions)
    if (child && !child->IsDestroyed()) child->TransitionIn();
}

void TransitionComunicator::OnDisable() {
  for (UITransition* child : ChildWithTransitions)
    if (child && !child->IsDestroyed()) child->TransitionOut();
}

}  // namespace dm::game
