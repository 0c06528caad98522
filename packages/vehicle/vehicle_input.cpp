/*
 * Builds one DriverInput per call by layering devices: keyboard first, then controller, then phone
 * controls. Later layers can only raise the pedals and hand brake, but they replace the steering
 * when they have something to say. An override skips all of it.
 */
#include "packages/vehicle/vehicle_input.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "packages/vehicle/vehicle_settings.h"

namespace dm::vehicle {

MobileControls& MobileControls::Instance() {
  static MobileControls controls;
  return controls;
}

DriverInput VehicleInput::Read(float dt) {
  // keySteer_ is left alone meanwhile, so easing resumes from its old value after ClearOverride.
  if (overridden_) return override_;
  DriverInput in;
  // Keyboard: pedals are on/off, steering eases towards the key.
  const bool up = Input::GetKey(Key::W) || Input::GetKey(Key::Up);
  const bool down = Input::GetKey(Key::S) || Input::GetKey(Key::Down);
  const float keyTarget = (Input::GetKey(Key::D) || Input::GetKey(Key::Right) ? 1.0f : 0.0f) -
                          (Input::GetKey(Key::A) || Input::GetKey(Key::Left) ? 1.0f : 0.0f);
  const float rate = keyTarget == 0.0f ? 4.0f : 2.5f;  // back to centre faster than out
  // The clamp stops the step at the target. Centre to full lock takes 1 / 2.5 = 0.4 s, and back
  // 0.25 s. dt must not be negative, as std::clamp needs ordered bounds.
  keySteer_ += std::clamp(keyTarget - keySteer_, -rate * dt, rate * dt);
  in.throttle = up ? 1.0f : 0.0f;
  in.brake = down ? 1.0f : 0.0f;
  in.steer = keySteer_;
  in.handbrake = Input::GetKey(Key::Space) ? 1.0f : 0.0f;
  in.boost = Input::GetKey(Key::LeftShift);
  // A game controller adds to it.
  if (Input::ControllerConnected()) {
    in.throttle = std::max(in.throttle, Input::GetControllerAxis(ControllerAxis::TriggerRight));
    in.brake = std::max(in.brake, Input::GetControllerAxis(ControllerAxis::TriggerLeft));
    const float stick = Input::GetControllerAxis(ControllerAxis::LeftX);
    // Inside the dead zone the keyboard's steering stands.
    if (std::abs(stick) > 0.12f) in.steer = stick;
    if (Input::GetControllerButton(ControllerButton::A)) in.handbrake = 1.0f;
  }
  // The phone controls, by the chosen mode.
  const VehicleSettings& s = VehicleSettings::Instance();
  if (s.mobileControllerEnabled) {
    const MobileControls& m = MobileControls::Instance();
    if (m.gas) in.throttle = 1.0f;
    if (m.brake) in.brake = 1.0f;
    if (m.handbrake) in.handbrake = 1.0f;
    switch (s.mobileController) {
      case MobileController::TouchScreen:
        // Both arrows together give 0, which still replaces the earlier steering.
        if (m.left || m.right) in.steer = (m.right ? 1.0f : 0.0f) - (m.left ? 1.0f : 0.0f);
        break;
      case MobileController::SteeringWheel:
        if (std::abs(m.wheelSteer) > 0.01f) in.steer = std::clamp(m.wheelSteer, -1.0f, 1.0f);
        break;
      case MobileController::Gyro:
        if (Input::HasAccelerometer()) {
          // Tilt replaces the steering even when level. At a sensitivity of 2.2, full lock comes
          // at about 0.45.
          in.steer = std::clamp(Input::Acceleration().x * s.tiltSensitivity, -1.0f, 1.0f);
        } else {
          // No accelerometer here: the mouse's place across the window tilts instead.
          const float w = std::max(1.0f, static_cast<float>(Input::ScreenWidth()));
          // In a window 1280 wide, x = 960 gives (0.75 - 0.5) * 2 = 0.5.
          in.steer = std::clamp((Input::MousePosition().x / w - 0.5f) * 2.0f, -1.0f, 1.0f);
        }
        break;
    }
  }
  return in;
}

}  // namespace dm::vehicle
