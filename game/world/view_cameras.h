#pragma once
// The small camera components of the menu and the drive: the mini-map
// follower that hovers over the truck, a camera turning round a vehicle by a
// fixed angle each frame, and an orbit camera the player drags and zooms.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/type_registry.h"

namespace dm::game {

class MiniMapFollower : public Component {
  DM_COMPONENT(MiniMapFollower)
 public:
  static void Register(TypeBuilder<MiniMapFollower>& t);
  float FollowerHeight = 46.1f;
  float Distance_Between_Player_And_Follower = 0.0f;
  GameObject* MiniMapCamera = nullptr;
  GameObject* MiniMapFar = nullptr;
  GameObject* MiniMapNear = nullptr;
  GameObject* MiniMapTop = nullptr;
  std::string MiniMapCameraPosition = "Far";
  GameObject* Player = nullptr;
  bool IsStartFollowing = false;

  void SetPlayer(GameObject* player);
  void SetMiniMapPos();
  void Update() override;
};

class CameraRotate : public Component {
  DM_COMPONENT(CameraRotate)
 public:
  static void Register(TypeBuilder<CameraRotate>& t);
  float x = 0.2f;  // degrees a frame
  GameObject* vehicleRoot = nullptr;
  void Update() override;
};

class CameraMouseDrag : public Component {
  DM_COMPONENT(CameraMouseDrag)
 public:
  static void Register(TypeBuilder<CameraMouseDrag>& t);
  GameObject* target = nullptr;
  float distance = 9.0f;
  float minDistance = 5.0f;
  float maxDistance = 13.0f;
  float horizontalMouseSensitivity = 5.0f;
  float verticalMouseSensitivity = 5.0f;
  float mouseWheelSensitivity = 5.0f;
  float verticalMinAngle = -40.0f;
  float verticalMaxAngle = 80.0f;
  float smoothing = 0.05f;
  float distanceSmoothing = 0.05f;
  bool followTargetsRotation = false;
  glm::vec3 position{0.0f};
  float mouseX = 0.0f;
  float mouseY = 0.0f;
  float desiredDistance = 0.0f;
  float velocityDistance = 0.0f;
  glm::vec3 desiredPosition{0.0f};
  glm::vec3 velocity{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  bool firstFrame = true;

  void Start() override;
  void OnEnable() override { firstFrame = true; }
  void FixedUpdate() override;
  static float ClampAngle(float angle, float min, float max);
};

void RegisterWorldTypes();

}  // namespace dm::game
