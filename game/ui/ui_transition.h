#pragma once
// Panels that slide: a UITransition moves its own rectangle between an "in"
// position (on screen) and an "out" position (off screen); a
// TransitionComunicator on a panel slides all the listed children in when the
// panel is shown and out when it is hidden.
//
// The "in" position is taken from the layout: SetInPosition() reads the
// rectangle's current anchored position, which the scene (or the driving
// controls' layout, which rewrites both positions) puts on screen.
//
// Special transitions (IsSpecial) drive themselves: in when enabled, out
// when disabled. The others wait for their panel's TransitionComunicator.
//
// The slides run on the real clock, so a panel opened while the game is
// paused (time scale 0) still slides into view.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "packages/tween/tween.h"

namespace dm::game {

class UITransition : public Component {
  DM_COMPONENT(UITransition)
 public:
  static void Register(TypeBuilder<UITransition>& t);

  bool IsSpecial = false;
  glm::vec2 InPosition{0.0f};
  glm::vec2 OutPosition{0.0f};
  tween::Ease InTransitionEffect = tween::Ease::Linear;
  tween::Ease OutTransitionEffect = tween::Ease::Linear;
  float TransitionTime = 1.0f;  // seconds

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // InPosition <- the rectangle's anchored position now.
  void SetInPosition();
  // Jumps to OutPosition and slides to InPosition.
  void TransitionIn();
  // Jumps to InPosition and slides to OutPosition.
  void TransitionOut();

 private:
  void Slide(glm::vec2 from, glm::vec2 to, tween::Ease ease);
  // The slide under way; a new slide replaces it, so that an "out" still
  // running cannot pull a panel that is sliding back in.
  tween::Tween slide_;
};

class TransitionComunicator : public Component {
  DM_COMPONENT(TransitionComunicator)
 public:
  static void Register(TypeBuilder<TransitionComunicator>& t);

  std::vector<UITransition*> ChildWithTransitions;

  // Records every child's "in" position from the layout.
  void Awake() override;
  // Plays "Transition" and slides every child in, all at once.
  void OnEnable() override;
  // Slides every child out.
  void OnDisable() override;
};

}  // namespace dm::game
