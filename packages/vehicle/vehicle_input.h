#pragma once
// What the driver asks of the truck this frame, from the keyboard, a game
// controller or the phone controls (on-screen pedals and arrows, the
// steering wheel, or tilt), by the settings object's mobile input mode.
//
// Keyboard: W / Up throttle, S / Down brake, R forward/reverse, Shift boost,
// A D / Left Right steer, Space hand brake, E engine start/stop, L lights,
// Q / Z / X indicators left / right / hazard, H horn, C camera.
// Controller: right trigger throttle, left trigger brake, left stick steer,
// A hand brake. Tilt without an accelerometer (a desktop): the mouse's
// horizontal place in the window steers, so the mode can be tried.
#include <glm/glm.hpp>

namespace dm::vehicle {

struct DriverInput {
  float throttle = 0.0f;   // 0..1
  float brake = 0.0f;      // 0..1
  float steer = 0.0f;      // -1 left .. 1 right
  float handbrake = 0.0f;  // 0..1
  float clutch = 0.0f;     // 0..1, 1 = pressed (open)
  bool boost = false;
};

// The on-screen controls write here; the input reader takes them in mobile mode.
struct MobileControls {
  bool gas = false, brake = false, handbrake = false, left = false, right = false;
  float wheelSteer = 0.0f;  // the on-screen steering wheel, -1..1
  static MobileControls& Instance();
};

class VehicleInput {
 public:
  // Reads this frame's input; `dt` smooths keyboard steering.
  DriverInput Read(float dt);
  // Scripts and tests set values that override the devices until cleared.
  void SetOverride(const DriverInput& input) {
    override_ = input;
    overridden_ = true;
  }
  void ClearOverride() { overridden_ = false; }
  bool overridden() const { return overridden_; }
  DriverInput& overrideValues() { return override_; }

 private:
  float keySteer_ = 0.0f;
  DriverInput override_;
  bool overridden_ = false;
};

}  // namespace dm::vehicle
