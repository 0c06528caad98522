#pragma once
// A notice that drops in from the top, stays a while and leaves by itself.
//
// Each time the object is enabled, TransitionCo slides the rectangle from
// wherever it is to (Xpos, -20) in 0.2 s, holds it there for PopUpTime
// seconds, slides it to (Xpos, 100) in 0.2 s and then deactivates the object
// (OffPopUp). With PopUpTime 2 the notice is on screen 2.4 s in all.
//
// Everything runs on the real clock: a notice shown while the game is paused
// (time scale 0) comes and goes just the same.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "packages/tween/tween.h"

namespace dm::game {

class PopUpTransition : public Component {
  DM_COMPONENT(PopUpTransition)
 public:
  static void Register(TypeBuilder<PopUpTransition>& t);

  float PopUpTime = 2.0f;  // seconds held in place
  float Xpos = 0.0f;       // anchored x of the notice while it moves

  static constexpr float kSlideSeconds = 0.2f;
  static constexpr float kShownY = -20.0f;   // anchored y while shown
  static constexpr float kHiddenY = 100.0f;  // anchored y it leaves to

  void OnEnable() override;
  void OnDisable() override;

  Sequence TransitionCo();
  // Deactivates the notice.
  void OffPopUp();

 private:
  // The slide under way. Ended when the notice is hidden early, so that a
  // leaving slide of an earlier showing cannot hide a notice shown again.
  tween::Tween slide_;
};

}  // namespace dm::game
