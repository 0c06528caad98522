/*
 * Turns key presses into truck swaps, camera and weather changes and phone-control modes. The
 * handlers are also registered by name, so they can run without a key. Phone-control state lives
 * in VehicleSettings, where VehicleInput reads it; ShowMobileMode then copies it to the on-screen
 * objects. Selecting a truck replaces the player object and points the camera rig at the new one.
 */
#include "packages/vehicle/vehicle_test_controller.h"

#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "packages/sky/sky.h"
#include "packages/vehicle/truck_controller.h"
#include "packages/vehicle/vehicle_camera.h"
#include "packages/vehicle/vehicle_settings.h"

namespace dm::vehicle {

void VehicleTestController::Register(TypeBuilder<VehicleTestController>& t) {
  t.Field("player", &VehicleTestController::player);
  t.Field("cameraRig", &VehicleTestController::cameraRig);
  t.Field("mobileControls", &VehicleTestController::mobileControls);
  t.Field("steeringWheel", &VehicleTestController::steeringWheel);
  t.Field("arrows", &VehicleTestController::arrows);
  t.Field("sky", &VehicleTestController::sky);
  t.Field("truckCount", &VehicleTestController::truckCount);
  t.Handler("SelectTruck", &VehicleTestController::SelectTruck);
  t.Handler("ToggleMobileControls", &VehicleTestController::ToggleMobileControls);
  t.Handler("NextMobileMode", &VehicleTestController::NextMobileMode);
  t.Handler("PlaceAtSlope", &VehicleTestController::PlaceAtSlope);
}

void VehicleTestController::Start() {
  ShowMobileMode();
  if (sky)
    if (auto* s = sky->GetComponent<sky::SkyController>()) {
      if (cameraRig) s->SetCamera(cameraRig->GetComponentInChildren<Camera>(true));
      s->SetPlayer(player);
      s->StartSky();
    }
}

void VehicleTestController::Update() {
  // Capped at 9 because each truck needs a single digit key; the cast relies on the digit keys
  // having consecutive codes.
  for (int n = 1; n <= std::min(truckCount, 9); ++n)
    if (Input::GetKeyDown(static_cast<Key>(static_cast<int>(Key::Num0) + n))) SelectTruck(n);
  if (Input::GetKeyDown(Key::C) && cameraRig)
    if (auto* cam = cameraRig->GetComponent<VehicleCamera>()) cam->ChangeCamera();
  if (Input::GetKeyDown(Key::M)) ToggleMobileControls();
  if (Input::GetKeyDown(Key::T)) PlaceAtSlope();
  if (Input::GetKeyDown(Key::N)) NextMobileMode();
  // Steps to the next index and wraps from 10 to 0.
  if (Input::GetKeyDown(Key::B) && sky)
    if (auto* s = sky->GetComponent<sky::SkyController>()) s->ChangeWeather((s->CurrentWeatherIndex() + 1) % 11);
}

void VehicleTestController::SelectTruck(int number) {
  // An unknown number returns before the current truck is destroyed.
  if (number < 1 || number > truckCount) return;
  glm::vec3 pos{0.0f, 4.0f, 0.0f};
  glm::quat rot{1, 0, 0, 0};
  if (player) {
    // The pose must be read before the destroy below. The new truck starts half a unit higher and
    // drops into place.
    pos = player->transform().Position() + glm::vec3(0, 0.5f, 0);
    rot = player->transform().Rotation();
    World::Current().DestroyImmediate(*player);
  }
  // Number 3 loads "Vehicles/Vehicle (3)". On failure player is null, which PlaceAtSlope and the
  // next SelectTruck both allow for.
  player = Resources::Instantiate("Vehicles/Vehicle (" + std::to_string(number) + ")", pos, rot);
  if (!player) return;
  if (auto* truck = player->GetComponent<TruckController>()) {
    truck->SetAsPlayer();
    truck->StartEngineNow();
  }
  // SetTarget also makes the chase view snap to the new truck.
  if (cameraRig)
    if (auto* cam = cameraRig->GetComponent<VehicleCamera>()) cam->SetTarget(player);
}

void VehicleTestController::PlaceAtSlope() {
  if (!player) return;
  // Facing east (+x): a yaw of -90 degrees turns -z to +x.
  player->transform().SetPosition({30.0f, 4.0f, 0.0f});
  player->transform().SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));
  // Without this the truck would carry its old speed and spin to the new place.
  if (auto* body = player->GetComponent<Rigidbody>()) {
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  Physics::SyncTransforms();
}

void VehicleTestController::ToggleMobileControls() {
  VehicleSettings& s = VehicleSettings::Instance();
  s.mobileControllerEnabled = !s.mobileControllerEnabled;
  ShowMobileMode();
}

void VehicleTestController::NextMobileMode() {
  VehicleSettings& s = VehicleSettings::Instance();
  // Gyro (2) wraps to TouchScreen (0); the 3 must match the number of modes.
  s.mobileController = static_cast<MobileController>((static_cast<int>(s.mobileController) + 1) % 3);
  ShowMobileMode();
}

// Keeps no state of its own, so it can be called after any settings change. The wheel and arrows
// follow the mode even while the panel is off, and Gyro hides both.
void VehicleTestController::ShowMobileMode() {
  const VehicleSettings& s = VehicleSettings::Instance();
  if (mobileControls) mobileControls->SetActive(s.mobileControllerEnabled);
  if (steeringWheel) steeringWheel->SetActive(s.mobileController == MobileController::SteeringWheel);
  if (arrows) arrows->SetActive(s.mobileController == MobileController::TouchScreen);
}

}  // namespace dm::vehicle
