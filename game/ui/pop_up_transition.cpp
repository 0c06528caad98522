#include "game/ui/pop_up_transition.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace dm::game {

void PopUpTransition::Register(TypeBuilder<PopUpTransition>& t) {
  t.Field("PopUpTime", &PopUpTransition::PopUpTime);
  t.Field("Xpos", &PopUpTransition::Xpos);
  t.Handler("OffPopUp", &PopUpTransition::OffPopUp);
}

void PopUpTransition::OnEnable() { StartSequence("TransitionCo", TransitionCo()); }

void PopUpTransition::OnDisable() { slide_.Kill(); }

Sequence PopUpTransition::TransitionCo() {
  RectTransform* rect = gameObject().GetComponent<RectTransform>();
  if (!rect) co_return;  // not a UI object: nothing to move
  // No jump to a start position: the notice moves from where it is.
  slide_.Kill();
  slide_ = tween::AnchorPosTo(*rect, {Xpos, kShownY}, kSlideSeconds).SetUpdate(true);
  // The hold starts once the notice has arrived.
  tween::Tween arriving = slide_;
  co_await WaitWhile([arriving] { return arriving.IsActive(); });
  co_await WaitForSecondsRealtime(PopUpTime);
  slide_ =
      tween::AnchorPosTo(*rect, {Xpos, kHiddenY}, kSlideSeconds).SetUpdate(true).OnComplete([this] { OffPopUp(); });
}

void PopUpTransition::OffPopUp() { gameObject().SetActive(false); }

}  // namespace dm::game
