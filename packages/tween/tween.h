#pragma once
// Tweens: a value of a UI or scene object moving to a target over time.
//
//   tween::AnchorPosTo(rect, {0, 40}, 0.3f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   tween::FadeTo(image, 0.0f, 0.5f).SetDelay(1.0f).SetUpdate(true);   // runs while paused
//   tween::ScaleTo(go.transform(), 1.2f, 0.4f).SetLoops(-1, LoopType::Yoyo);
//   tween::KillTweens(go);                                            // stops them all
//
// Timing. Tweens step once a frame in the Update phase, from a kept hidden
// object ("[Tweens]") with a runner component that the first tween creates.
// A tween created during a frame first steps in the next one. Scaled tweens
// advance by Time::DeltaTime() (they stand still while the time scale is
// 0); SetUpdate(true) uses unscaled time. The start value is read when the
// delay is over. A tween is at its end when its time is within 10
// microseconds of its duration (frame times are 32-bit floats), so a 1 s
// tween ends on the 60th frame of 1/60 s.
//
// Loops: SetLoops(n) plays n times (-1: until killed); Restart jumps back
// to the start each time, Yoyo plays every other time backwards. The
// completion callback runs once, after the last loop (never for endless
// ones unless they are killed with complete = true).
//
// Targets. A tween belongs to its target's object. When the object (or the
// target component alone) is destroyed, its tweens end at once without
// touching it and without their callback.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "packages/tween/ease.h"

namespace dm::tween {

enum class LoopType { Restart, Yoyo };

struct TweenState;

// A handle on a running tween; it stays safe to use after the tween ends
// (then every call does nothing).
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetUpdate(bool unscaledTime);
  Tween& OnComplete(std::function<void()> callback);
  // Ends it now; with complete, first jumps to its end and calls its callback.
  void Kill(bool complete = false);
  bool IsActive() const;

 private:
  std::weak_ptr<TweenState> state_;
};

// RectTransform anchoredPosition.
Tween AnchorPosTo(RectTransform& target, glm::vec2 to, float duration);
// Transform local scale: all axes to one value, to a vector, or one axis.
Tween ScaleTo(Transform& target, float to, float duration);
Tween ScaleTo(Transform& target, glm::vec3 to, float duration);
Tween ScaleAxisTo(Transform& target, int axis, float to, float duration);  // axis 0, 1 or 2
// Shakes the local scale around its value at the start: `vibrato` shakes
// over the duration, each up to `strength` per axis, in directions that
// stray from a plain back-and-forth by up to `randomness` degrees (0..180);
// with fadeOut the shakes shrink to nothing. It ends at the start value.
Tween ShakeScale(Transform& target, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.0f,
                 bool fadeOut = true);
// Colours (all four channels) and alpha only.
Tween ColorTo(Image& target, glm::vec4 to, float duration);
Tween ColorTo(Text& target, glm::vec4 to, float duration);
Tween FadeTo(Image& target, float alpha, float duration);
Tween FadeTo(Text& target, float alpha, float duration);

// Ends every tween on that object (any of its components or its transform),
// or on that one component; with complete, each first jumps to its end and
// calls its callback. Returns how many ended.
int KillTweens(GameObject& object, bool complete = false);
int KillTweens(Component& component, bool complete = false);
int KillTweens(Transform& transform, bool complete = false);
void KillAllTweens();
int ActiveTweenCount();
// Tweens on that object or component.
int TweenCount(const GameObject& object);

}  // namespace dm::tween
