/*
 * Keeps two endless tweens going on an object's scale, started on enable and killed on disable.
 * ScaleUpDown chains single tweens, each completion calling Scale for the next one; Shake is one
 * looping tween that must have its starting scale put back.
 */
#include "game/ui/scale_effects.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace dm::game {

void ScaleUpDown::Register(TypeBuilder<ScaleUpDown>& t) {
  t.Field("Easytype", &ScaleUpDown::Easytype);
  t.Field("ScaleToValue", &ScaleUpDown::ScaleToValue);
  t.Handler("Scale", &ScaleUpDown::Scale);
}

void ScaleUpDown::Start() {
  started_ = true;
  Scale();
}

void ScaleUpDown::OnEnable() {
  // The first showing starts from Start (the first frame); later ones resume here.
  if (started_) Scale();
}

void ScaleUpDown::OnDisable() { pulse_.Kill(); }

void ScaleUpDown::Scale() {
  if (gameObject().IsDestroyed()) return;
  pulse_.Kill();
  // The target flips on every call, not on arrival: a pulse cut off on its way to 10 resumes
  // towards 3.
  ScaleToValue = ScaleToValue == kHigh ? kLow : kHigh;
  pulse_ =
      tween::ScaleAxisTo(transform(), 1, ScaleToValue, kSeconds).SetEase(Easytype).SetUpdate(true).OnComplete([this] {
        Scale();
      });
}

void Shake::Register(TypeBuilder<Shake>& t) {
  t.Field("ShakeDuration", &Shake::ShakeDuration);
  t.Field("ShakeStrength", &Shake::ShakeStrength);
  t.Field("ShakeRandomnes", &Shake::ShakeRandomnes);
  t.Field("ShakeVibration", &Shake::ShakeVibration);
  t.Field("ShakeFade", &Shake::ShakeFade);
}

// The tween package needs no set-up of its own: its runner appears with the
// first tween.
void Shake::Awake() { Time::SetTimeScale(1.0f); }

void Shake::OnEnable() {
  if (gameObject().IsDestroyed()) return;
  shake_.Kill();
  // Must be read before the new shake starts, or a shaken scale would be remembered as the resting
  // one.
  restScale_ = transform().LocalScale();
  shake_ =
      tween::ShakeScale(transform(), ShakeDuration, glm::vec3(ShakeStrength), ShakeVibration, ShakeRandomnes, ShakeFade)
          .SetLoops(-1)
          .SetUpdate(true);
}

void Shake::OnDisable() {
  // Without a running shake, restScale_ may not hold this object's scale, so nothing is written
  // back.
  if (!shake_.IsActive()) return;
  shake_.Kill();
  transform().SetLocalScale(restScale_);
}

}  // namespace dm::game
