/*
 * Moves three kinds of view: a follower that keeps station over a player while a minimap camera
 * steps between anchors, a steady turn about a vehicle, and a mouse-driven orbit. The first two
 * set their transform in Update from the current positions. The orbit works in FixedUpdate and
 * carries its angles, distance, position and smoothing speeds from one step to the next, so the
 * order of its steps matters.
 */
#include "game/world/view_cameras.h"

#include <cmath>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/smoothing.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"

namespace dm::game {

namespace {
// Yaw, pitch and roll in degrees, the order Transform uses.
glm::quat FromEuler(float pitch, float yaw, float roll) {
  // The product acts from right to left: roll first, then pitch, then yaw about the vertical axis.
  return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
         glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0)) *
         glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1));
}

float YawOf(const glm::quat& q) {
  float yaw = 0, pitch = 0, roll = 0;
  // Taken apart in the same yaw, pitch, roll order as FromEuler builds it, so the yaw is the
  // heading even when the truck is tilted. The result lies within -180 to 180 degrees.
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), yaw, pitch, roll);
  return glm::degrees(yaw);
}
}  // namespace

void MiniMapFollower::Register(TypeBuilder<MiniMapFollower>& t) {
  t.Field("FollowerHeight", &MiniMapFollower::FollowerHeight);
  t.Field("Distance_Between_Player_And_Follower", &MiniMapFollower::Distance_Between_Player_And_Follower);
  t.Field("MiniMapCamera", &MiniMapFollower::MiniMapCamera);
  t.Field("MiniMapFar", &MiniMapFollower::MiniMapFar);
  t.Field("MiniMapNear", &MiniMapFollower::MiniMapNear);
  t.Field("MiniMapTop", &MiniMapFollower::MiniMapTop);
  t.Field("MiniMapCameraPosition", &MiniMapFollower::MiniMapCameraPosition);
  t.Field("Player", &MiniMapFollower::Player);
  t.Field("IsStartFollowing", &MiniMapFollower::IsStartFollowing);
  t.Handler("SetMiniMapPos", &MiniMapFollower::SetMiniMapPos);
  t.Handler("SetPlayer", &MiniMapFollower::SetPlayer);
}

void MiniMapFollower::SetPlayer(GameObject* player) {
  // Each call also moves the minimap camera on by one anchor, so setting a player twice moves it
  // two places.
  SetMiniMapPos();
  IsStartFollowing = true;
  Player = player;
}

// MiniMapCameraPosition names the current place, and the call goes to the one after it: Top, Near,
// Far, then Top again.
void MiniMapFollower::SetMiniMapPos() {
  GameObject* anchor = nullptr;
  std::string next;
  if (MiniMapCameraPosition == "Top") {
    anchor = MiniMapNear;
    next = "Near";
  } else if (MiniMapCameraPosition == "Far") {
    anchor = MiniMapTop;
    next = "Top";
  } else if (MiniMapCameraPosition == "Near") {
    anchor = MiniMapFar;
    next = "Far";
  } else {
    return;  // any other name leaves the camera where it is
  }
  if (MiniMapCamera && anchor) {
    MiniMapCamera->transform().SetPosition(anchor->transform().Position());
    MiniMapCamera->transform().SetRotation(anchor->transform().Rotation());
  }
  // The name moves on even if the camera or anchor is missing; that step of the cycle just leaves
  // the camera still.
  MiniMapCameraPosition = next;
}

void MiniMapFollower::Update() {
  if (!IsStartFollowing || !Player || Player->IsDestroyed()) return;
  const glm::vec3 p = Player->transform().Position();
  // The offset runs along world z, not behind the truck: with the player at z 50 and a distance of
  // 10, the follower is at z 40 whichever way the truck faces.
  transform().SetPosition({p.x, FollowerHeight, p.z - Distance_Between_Player_And_Follower});
  // The truck's heading, the follower's own pitch and roll.
  const glm::vec3 own = transform().LocalEulerAngles();
  transform().SetLocalEulerAngles({own.x, YawOf(Player->transform().Rotation()), own.z});
}

void CameraRotate::Register(TypeBuilder<CameraRotate>& t) {
  t.Field("x", &CameraRotate::x);
  t.Field("vehicleRoot", &CameraRotate::vehicleRoot);
}

// x is in degrees per frame, not per second: 0.5 at 60 frames a second makes 30 degrees a second.
void CameraRotate::Update() {
  if (!vehicleRoot) return;
  // Round the vehicle about the world up axis: position and facing both turn.
  const glm::quat turn = glm::angleAxis(glm::radians(x), glm::vec3(0, 1, 0));
  const glm::vec3 pivot = vehicleRoot->transform().Position();
  // Only the offset from the pivot is turned, which keeps distance and height: an offset of (0, 2,
  // 5) turned by 90 degrees becomes (5, 2, 0).
  transform().SetPosition(pivot + turn * (transform().Position() - pivot));
  transform().SetRotation(turn * transform().Rotation());
}

void CameraMouseDrag::Register(TypeBuilder<CameraMouseDrag>& t) {
  t.Field("target", &CameraMouseDrag::target);
  t.Field("distance", &CameraMouseDrag::distance);
  t.Field("minDistance", &CameraMouseDrag::minDistance);
  t.Field("maxDistance", &CameraMouseDrag::maxDistance);
  t.Field("horizontalMouseSensitivity", &CameraMouseDrag::horizontalMouseSensitivity);
  t.Field("verticalMouseSensitivity", &CameraMouseDrag::verticalMouseSensitivity);
  t.Field("mouseWheelSensitivity", &CameraMouseDrag::mouseWheelSensitivity);
  t.Field("verticalMinAngle", &CameraMouseDrag::verticalMinAngle);
  t.Field("verticalMaxAngle", &CameraMouseDrag::verticalMaxAngle);
  t.Field("smoothing", &CameraMouseDrag::smoothing);
  t.Field("distanceSmoothing", &CameraMouseDrag::distanceSmoothing);
  t.Field("followTargetsRotation", &CameraMouseDrag::followTargetsRotation);
  t.Field("mouseX", &CameraMouseDrag::mouseX);
  t.Field("mouseY", &CameraMouseDrag::mouseY);
  t.Field("desiredDistance", &CameraMouseDrag::desiredDistance);
  t.Field("firstFrame", &CameraMouseDrag::firstFrame);
}

// Brings the angle within -360 to 360 by whole turns, then clamps it. With limits 0 and 80, 370
// becomes 10 and passes, while 350 is not wrapped and ends at 80.
float CameraMouseDrag::ClampAngle(float angle, float min, float max) {
  while (angle < -360.0f || angle > 360.0f) angle += angle < -360.0f ? 360.0f : -360.0f;
  return Clamp(angle, min, max);
}

// The fixed start angles, in degrees, replace whatever the scene gave these fields. The desired
// distance starts equal to the real one, so no zoom is under way at first.
void CameraMouseDrag::Start() {
  distance = Clamp(distance, minDistance, maxDistance);
  mouseX = -158.0f;
  mouseY = 7.0f;
  desiredDistance = distance;
}

void CameraMouseDrag::FixedUpdate() {
  if (!target || target->IsDestroyed()) return;
  const float dt = Time::DeltaTime();
  mouseX += Input::GetAxis("Mouse X") * horizontalMouseSensitivity;
  mouseY -= Input::GetAxis("Mouse Y") * verticalMouseSensitivity;
  // Only the pitch is limited; the heading may grow freely, as a whole turn more gives the same
  // rotation.
  mouseY = ClampAngle(mouseY, verticalMinAngle, verticalMaxAngle);
  const float zoom = Input::GetAxis("Mouse ScrollWheel");
  // Scrolling of 0.02 or less is ignored. The new goal is measured from the present distance, not
  // from the old goal: at 10, a scroll of 0.1 with sensitivity 5 asks for 9.5.
  if (std::abs(zoom) > 0.02f)
    desiredDistance = Clamp(distance - zoom * mouseWheelSensitivity, minDistance, maxDistance);
  distance =
      Clamp(SmoothDamp(distance, desiredDistance, velocityDistance, distanceSmoothing, dt), minDistance, maxDistance);
  // A positive pitch looks down on the target from above; our x rotation
  // turns the look direction up, hence the minus.
  rotation = FromEuler(-mouseY, mouseX, 0.0f);
  // With the target's rotation on the left, the mouse angles are relative to the target and the
  // orbit turns along with it.
  const glm::quat r = followTargetsRotation ? target->transform().Rotation() * rotation : rotation;
  // Our objects look along -z, so the orbit offset that puts the camera on
  // the far side of the look direction is +z.
  desiredPosition = target->transform().Position() + r * glm::vec3(0.0f, 0.0f, distance);
  // The first step jumps straight to the orbit, as there is no earlier position to smooth from.
  if (firstFrame) {
    position = desiredPosition;
    firstFrame = false;
  } else {
    position = SmoothDamp(position, desiredPosition, velocity, smoothing, dt);
  }
  // Kept above the ground: a short ray straight down.
  RaycastHit hit;
  // Ground 0.4 below lifts the camera by 0.6, to exactly 1 above it. The lifted position is kept,
  // so the next step smooths from there.
  if (Physics::Raycast(position, glm::vec3(0, -1, 0), 1.0f, hit)) position = hit.point + glm::vec3(0, 1, 0);
  transform().SetPosition(position);
  // Aimed from the final position, after smoothing and lift, so the target stays centred while the
  // camera lags behind.
  const glm::vec3 look = target->transform().Position() - position;
  // A camera practically on the target has no direction to normalize, so it keeps its last
  // rotation.
  if (glm::length(look) > 1e-4f) transform().SetRotation(glm::quatLookAt(glm::normalize(look), glm::vec3(0, 1, 0)));
}

void RegisterWorldTypes() {
  TypeRegistry::Instance().Register<MiniMapFollower>();
  TypeRegistry::Instance().Register<CameraRotate>();
  TypeRegistry::Instance().Register<CameraMouseDrag>();
}

}  // namespace dm::game
