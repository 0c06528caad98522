#pragma once
// Easing curves: progress 0..1 in, eased progress out (0 at 0 and 1 at 1;
// Back and Elastic overshoot in between).
namespace dm::tween {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InBounce,
  OutBounce,
};

float Evaluate(Ease ease, float t);

}  // namespace dm::tween
