#pragma once
// Inside the tween package: the state of one tween and the list that steps
// them (tween.h is the public side).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "packages/tween/ease.h"
#include "packages/tween/tween.h"

namespace dm::tween {

struct TweenState {
  GameObject* object = nullptr;    // the target's object (kept valid by a link on it)
  Component* component = nullptr;  // the target component; null for transform targets
  float duration = 0.0f;
  float delayLeft = 0.0f;
  float time = 0.0f;  // inside the current loop, after the delay
  Ease ease = Ease::Linear;
  int loops = 1;  // -1: endless
  int loopsDone = 0;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool started = false;  // the delay is over and the start value read
  bool dead = false;
  std::function<void()> capture;     // reads the start value
  std::function<void(float)> apply;  // sets the value at an eased progress
  std::function<void()> onComplete;
};

// Adds a tween on that object (and component) and makes sure the runner
// and the object's link exist.
std::shared_ptr<TweenState> AddTween(GameObject& object, Component* component, float duration);

// Ends it: with complete, jumps to the end and calls the callback.
void Finish(TweenState& t, bool complete);

}  // namespace dm::tween
