#pragma once
// The vehicle package's settings object, one for the whole process: the
// behaviour preset, the phone-style input mode the settings screen picks,
// and switches for effects the trucks make.
#include <string>

namespace dm::vehicle {

// Handling presets: how much the driving aids and the tyre grip help.
enum class BehaviorType { Simulator = 0, Racing = 1, SemiArcade = 2, Drift = 3, Fun = 4, Custom = 5 };

// Touch buttons (arrow pedals and steering arrows), an on-screen steering
// wheel, or tilting the device.
enum class MobileController { TouchScreen = 0, SteeringWheel = 1, Gyro = 2 };

struct VehicleSettings {
  BehaviorType behaviorType = BehaviorType::SemiArcade;
  MobileController mobileController = MobileController::TouchScreen;
  bool mobileControllerEnabled = false;  // on-screen controls drive the truck
  bool fixedWheelColliders = true;       // wheel colliders keep their place when the body tilts
  bool dontUseSkidmarks = false;
  std::string skidmarksTemplate = "Vehicles/Skidmarks";
  bool useSharedAudioSources = true;
  bool dontUseAnyParticleEffects = false;
  float tiltSensitivity = 2.2f;  // device tilt (g) to steering

  static VehicleSettings& Instance();
};

}  // namespace dm::vehicle
