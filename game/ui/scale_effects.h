#pragma once
// Two looping scale effects for markers and buttons that ask to be noticed.
//
// ScaleUpDown pulses the object's vertical scale: from the first frame on it
// tweens the y scale to 10, then 3, 10, 3, ... one second each, with the
// ease Easytype. Shake shakes the object's scale without end while it is
// enabled.
//
// Both run while their object is enabled and stop when it is disabled or
// destroyed (Shake puts the scale back as it found it). A ScaleUpDown shown
// again carries on pulsing. They run on the real clock, so a marker on a
// paused screen still moves.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "packages/tween/tween.h"

namespace dm::game {

class ScaleUpDown : public Component {
  DM_COMPONENT(ScaleUpDown)
 public:
  static void Register(TypeBuilder<ScaleUpDown>& t);

  tween::Ease Easytype = tween::Ease::Linear;
  float ScaleToValue = 1.0f;  // the target of the pulse under way

  static constexpr float kHigh = 10.0f;
  static constexpr float kLow = 3.0f;
  static constexpr float kSeconds = 1.0f;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Picks the other target (3 after exactly 10, else 10) and tweens the
  // y scale there; when it arrives, Scale() again.
  void Scale();

 private:
  tween::Tween pulse_;
  bool started_ = false;
};

class Shake : public Component {
  DM_COMPONENT(Shake)
 public:
  static void Register(TypeBuilder<Shake>& t);

  float ShakeDuration = 1.0f;    // seconds of one shake; it repeats without end
  float ShakeStrength = 1.0f;    // the most the scale strays on each axis
  float ShakeRandomnes = 90.0f;  // degrees a shake strays from a plain back-and-forth
  int ShakeVibration = 10;       // shakes per ShakeDuration
  bool ShakeFade = false;        // the shakes die down towards the end of each round

  // Sets the time scale to 1.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  tween::Tween shake_;
  glm::vec3 restScale_{1.0f};  // the scale before the shake, put back when it stops
};

}  // namespace dm::game
