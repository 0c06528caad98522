#pragma once
// The truck's camera rig: a chase view behind and above the truck that
// follows its heading smoothly, a first-person view from the cab, and a
// wheel view through a mount that game code moves. The rig's own object
// carries the Camera (or a child does); near and far planes are the
// camera's, and at creation the rig sets them from the player's view
// distance (the preference "CameraFar": "200m", "350m" or "500m"; any other
// text keeps the far plane the scene gave).
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/type_registry.h"
#include "engine/graphics/graphics_components.h"

namespace dm::vehicle {

enum class CameraMode { Chase = 0, FirstPerson = 1, Wheel = 2 };

class VehicleCamera : public Component {
  DM_COMPONENT(VehicleCamera)
 public:
  static void Register(TypeBuilder<VehicleCamera>& t);

  GameObject* playerCar = nullptr;  // the target
  CameraMode cameraMode = CameraMode::Chase;
  float distance = 12.0f;        // metres behind the target
  float height = 4.5f;           // metres above it
  float lookHeight = 1.5f;       // where the chase view looks, above the target
  float rotationDamping = 3.0f;  // 1/s: how fast the view turns after the truck
  float heightDamping = 2.5f;
  GameObject* firstPersonMount = nullptr;  // the driver's seat
  GameObject* wheelMount = nullptr;        // moved by game code

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void ChangeCamera();  // the next mode, wrapping
  void SetTarget(GameObject* target);
  Camera* camera() const;

 private:
  float yaw_ = 0.0f;  // radians, smoothed heading of the chase view
  float y_ = 0.0f;
  bool placed_ = false;
};

}  // namespace dm::vehicle
