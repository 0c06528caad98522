/*
 * Places the rig each frame from the target's pose in one of three modes. SetTarget and
 * ChangeCamera clear placed_, and the next chase frame in LateUpdate then snaps to the target
 * instead of gliding from an old yaw_ and y_. Only the chase view is smoothed; the other two copy
 * a mount's pose, or the target's when no mount is set.
 */
#include "packages/vehicle/vehicle_camera.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/time.h"
#include "engine/prefs/prefs.h"

namespace dm::vehicle {

namespace {
// Used on yaw differences so the view turns the short way: from 3.0 to -3.0 the raw -6.0 becomes
// about 0.28.
float WrapAngle(float a) {
  while (a > glm::pi<float>()) a -= glm::two_pi<float>();
  while (a < -glm::pi<float>()) a += glm::two_pi<float>();
  return a;
}

// Heading of a forward vector (-z is 0), radians.
float Heading(const glm::vec3& forward) { return std::atan2(-forward.x, -forward.z); }

// The direction must be neither zero nor vertical, or the rotation is undefined.
glm::quat LookRotation(const glm::vec3& direction) {
  // Our objects look along -z; quatLookAt builds exactly that.
  return glm::quatLookAt(glm::normalize(direction), glm::vec3(0, 1, 0));
}
}  // namespace

void VehicleCamera::Register(TypeBuilder<VehicleCamera>& t) {
  t.Field("playerCar", &VehicleCamera::playerCar);
  t.Field("cameraMode", &VehicleCamera::cameraMode);
  t.Field("distance", &VehicleCamera::distance);
  t.Field("height", &VehicleCamera::height);
  t.Field("lookHeight", &VehicleCamera::lookHeight);
  t.Field("rotationDamping", &VehicleCamera::rotationDamping);
  t.Field("heightDamping", &VehicleCamera::heightDamping);
  t.Field("firstPersonMount", &VehicleCamera::firstPersonMount);
  t.Field("wheelMount", &VehicleCamera::wheelMount);
  t.Handler("ChangeCamera", &VehicleCamera::ChangeCamera);
}

Camera* VehicleCamera::camera() const { return gameObject().GetComponentInChildren<Camera>(true); }

void VehicleCamera::Awake() {
  Camera* cam = camera();
  if (!cam) return;
  // The key is the settings screen's; the package reads its text only.
  const std::string far = Prefs::GetString("CameraFar");
  cam->nearClipPlane = 0.1f;
  if (far == "200m")
    cam->farClipPlane = 200.0f;
  else if (far == "350m")
    cam->farClipPlane = 350.0f;
  else if (far == "500m")
    cam->farClipPlane = 500.0f;
}

void VehicleCamera::Start() { placed_ = false; }

void VehicleCamera::SetTarget(GameObject* target) {
  playerCar = target;
  placed_ = false;
}

void VehicleCamera::ChangeCamera() {
  // Relies on the modes being numbered 0 to 2 without gaps: Wheel (2) gives 3 % 3 = 0, Chase.
  cameraMode = static_cast<CameraMode>((static_cast<int>(cameraMode) + 1) % 3);
  // yaw_ and y_ stand still outside the chase view, so they are stale on return to it.
  placed_ = false;
}

void VehicleCamera::LateUpdate() {
  if (!playerCar || playerCar->IsDestroyed()) return;
  Transform& target = playerCar->transform();
  Transform& self = transform();
  const float dt = Time::DeltaTime();
  switch (cameraMode) {
    case CameraMode::Chase: {
      const glm::vec3 at = target.Position();
      const float wantYaw = Heading(target.Forward());
      const float wantY = at.y + height;
      if (!placed_) {
        yaw_ = wantYaw;
        y_ = wantY;
        placed_ = true;
      }
      // Exponential smoothing: frame-rate independent, never overshoots.
      yaw_ += WrapAngle(wantYaw - yaw_) * (1.0f - std::exp(-rotationDamping * dt));
      // At 60 frames a second and a damping of 2.5 this closes about 4% of the gap per frame.
      y_ += (wantY - y_) * (1.0f - std::exp(-heightDamping * dt));
      // Heading's inverse, negated: yaw 0 faces -z, so behind is (0, 0, 12) at the default
      // distance.
      const glm::vec3 behind{std::sin(yaw_) * distance, 0.0f, std::cos(yaw_) * distance};
      const glm::vec3 pos{at.x + behind.x, y_, at.z + behind.z};
      self.SetPosition(pos);
      self.SetRotation(LookRotation(at + glm::vec3(0, lookHeight, 0) - pos));
      break;
    }
    case CameraMode::FirstPerson: {
      const Transform& seat = firstPersonMount ? firstPersonMount->transform() : target;
      // Without a mount the eye sits 2.5 along the target's own up axis, so it leans with the
      // truck.
      self.SetPosition(seat.Position() + (firstPersonMount ? glm::vec3(0) : target.Up() * 2.5f));
      self.SetRotation(seat.Rotation());
      break;
    }
    case CameraMode::Wheel: {
      const Transform& mount = wheelMount ? wheelMount->transform() : target;
      self.SetPosition(mount.Position());
      self.SetRotation(mount.Rotation());
      break;
    }
  }
}

}  // namespace dm::vehicle
