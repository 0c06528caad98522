#include "engine/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace dm {
namespace {

// Below this contact-patch speed the grip may reach the curve's peak.
constexpr float kStaticSpeed = 0.5f;
// Slip denominators never go below this speed, so slips stay finite at rest.
constexpr float kSlipSpeedFloor = 1.0f;
// Rolling resistance of the tyre, as a fraction of the load.
constexpr float kRollingResistance = 0.008f;
// How fast the standing hold force follows the load (per step, of the
// correction); below 1 it damps, see WheelCollider::Simulate.
constexpr float kHoldGain = 0.5f;
// The bump stop past full compression: this many times the spring.
constexpr float kBumpStiffness = 10.0f;

float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// Moves v towards zero by at most `amount`.
float TowardZero(float v, float amount) { return std::fabs(v) <= amount ? 0.0f : v - Sign(v) * amount; }

}  // namespace

void WheelCollider::Register(TypeBuilder<WheelCollider>& t) {
  t.Field("radius", &WheelCollider::radius);
  t.Field("suspensionDistance", &WheelCollider::suspensionDistance);
  t.Field("suspensionSpring", &WheelCollider::suspensionSpring);
  t.Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
  t.Field("mass", &WheelCollider::mass);
  t.Field("wheelDampingRate", &WheelCollider::wheelDampingRate);
  t.Field("forwardFriction", &WheelCollider::forwardFriction);
  t.Field("sidewaysFriction", &WheelCollider::sidewaysFriction);
  t.Field("motorTorque", &WheelCollider::motorTorque);
  t.Field("brakeTorque", &WheelCollider::brakeTorque);
  t.Field("steerAngle", &WheelCollider::steerAngle);
  t.Readout("rpm", &WheelCollider::rpm);
  t.Readout("isGrounded", &WheelCollider::isGrounded);
}

std::string ReadNumberFields(const nlohmann::json& j, std::initializer_list<std::pair<const char*, float*>> fields) {
  if (!j.is_object()) return "expected an object, got " + j.dump();
  for (auto it = j.begin(); it != j.end(); ++it) {
    float* target = nullptr;
    for (const auto& [name, ptr] : fields)
      if (it.key() == name) target = ptr;
    if (!target) return "\"" + it.key() + "\": unknown field";
    if (!it.value().is_number()) return "\"" + it.key() + "\": expected a number, got " + it.value().dump();
  }
  for (const auto& [name, ptr] : fields)
    if (j.contains(name)) *ptr = j[name].get<float>();
  return {};
}

nlohmann::json FieldTraits<JointSpring>::Get(const JointSpring& v) {
  return {{"spring", v.spring}, {"damper", v.damper}, {"targetPosition", v.targetPosition}};
}
std::string FieldTraits<JointSpring>::Set(JointSpring& v, const nlohmann::json& j, const RefResolver&) {
  JointSpring s = v;
  std::string e =
      ReadNumberFields(j, {{"spring", &s.spring}, {"damper", &s.damper}, {"targetPosition", &s.targetPosition}});
  if (e.empty()) v = s;
  return e;
}
nlohmann::json FieldTraits<WheelFrictionCurve>::Get(const WheelFrictionCurve& v) {
  return {{"extremumSlip", v.extremumSlip},
          {"extremumValue", v.extremumValue},
          {"asymptoteSlip", v.asymptoteSlip},
          {"asymptoteValue", v.asymptoteValue},
          {"stiffness", v.stiffness}};
}
std::string FieldTraits<WheelFrictionCurve>::Set(WheelFrictionCurve& v, const nlohmann::json& j, const RefResolver&) {
  WheelFrictionCurve c = v;
  std::string e = ReadNumberFields(j, {{"extremumSlip", &c.extremumSlip},
                                       {"extremumValue", &c.extremumValue},
                                       {"asymptoteSlip", &c.asymptoteSlip},
                                       {"asymptoteValue", &c.asymptoteValue},
                                       {"stiffness", &c.stiffness}});
  if (e.empty() && !(c.extremumSlip > 0.0f)) e = "\"extremumSlip\": must be > 0";
  if (e.empty()) v = c;
  return e;
}

Rigidbody* WheelCollider::Body() const {
  for (Transform* t = &transform(); t; t = t->Parent())
    for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

Rigidbody* WheelCollider::attachedRigidbody() const { return Body(); }

float WheelCollider::rpm() const { return angularVelocity_ * 60.0f / glm::two_pi<float>(); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
  const glm::quat base = transform().Rotation();
  position = transform().Position() - (base * glm::vec3(0, 1, 0)) * offset_;
  rotation =
      base * glm::angleAxis(-glm::radians(steerAngle), glm::vec3(0, 1, 0)) * glm::angleAxis(-spin_, glm::vec3(1, 0, 0));
}

void WheelCollider::Simulate(float dt) {
  Rigidbody* rb = Body();
  PhysicsSystem* system = PhysicsSystem::Current();
  const float r = std::max(radius, 0.01f);
  const float travel = std::max(suspensionDistance, 0.0f);
  const float inertia = std::max(0.5f * mass * r * r, 1e-3f);
  // Wheel spin from the motor, with the axle's damping (implicit).
  float omega =
      (angularVelocity_ + dt * motorTorque / inertia) / (1.0f + dt * std::max(wheelDampingRate, 0.0f) / inertia);
  grounded_ = false;
  if (!rb || !rb->native || !system || rb->isKinematic) {
    angularVelocity_ = TowardZero(omega, dt * std::max(brakeTorque, 0.0f) / inertia);
    spin_ = std::fmod(spin_ + angularVelocity_ * dt, glm::two_pi<float>());
    offset_ = travel;
    lastCompression_ = -1.0f;
    holdX_ = holdY_ = 0.0f;
    return;
  }
  btRigidBody& body = *rb->native;
  if (motorTorque != 0.0f) body.activate(true);

  const glm::vec3 top = transform().Position();
  const glm::quat chassisRot = ToGlm(body.getWorldTransform().getRotation());
  const glm::vec3 up = chassisRot * glm::vec3(0, 1, 0);
  // From one radius above the top (room for the bump stop) to the tyre's
  // lowest point at full extension.
  const glm::vec3 start = top + up * r;
  const glm::vec3 end = top - up * (travel + r);
  RaycastHit ground;
  if (!system->impl().Raycast(start, end, ground, Physics::kDefaultRaycastLayers, false, &body)) {
    angularVelocity_ = TowardZero(omega, dt * std::max(brakeTorque, 0.0f) / inertia);
    spin_ = std::fmod(spin_ + angularVelocity_ * dt, glm::two_pi<float>());
    offset_ = travel;
    lastCompression_ = -1.0f;
    holdX_ = holdY_ = 0.0f;
    return;
  }
  grounded_ = true;

  // Suspension.
  const float offset = ground.distance - 2.0f * r;  // wheel centre below the top
  offset_ = std::clamp(offset, 0.0f, travel);
  const float compression = travel - offset;  // > travel: past the bump stop
  const float speed = lastCompression_ < 0.0f ? 0.0f : (compression - lastCompression_) / dt;
  lastCompression_ = compression;
  const float k = std::max(suspensionSpring.spring, 0.0f);
  float force = k * (std::min(compression, travel) - std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f) * travel) +
                suspensionSpring.damper * speed;
  if (compression > travel)
    force += kBumpStiffness * k * (compression - travel) + suspensionSpring.damper * std::max(speed, 0.0f);
  const float load = std::max(force, 0.0f);

  // Contact frame.
  const glm::vec3 n = ground.normal;
  const glm::quat steer = glm::angleAxis(-glm::radians(steerAngle), glm::vec3(0, 1, 0));
  glm::vec3 fwd = transform().Rotation() * steer * glm::vec3(0, 0, -1);
  fwd -= n * glm::dot(fwd, n);
  fwd = glm::length(fwd) > 1e-6f ? glm::normalize(fwd) : glm::normalize(glm::cross(n, glm::vec3(1, 0, 0)));
  const glm::vec3 side = glm::normalize(glm::cross(fwd, n));

  glm::vec3 v = rb->GetPointVelocity(ground.point);
  if (ground.rigidbody && ground.rigidbody != rb) v -= ground.rigidbody->GetPointVelocity(ground.point);
  const float vf = glm::dot(v, fwd);
  const float vs = glm::dot(v, side);

  // How much of the body a patch force along `dir` moves, for the
  // slip-closing limits: the body's effective mass at the patch (rotation
  // included), scaled by the share of the weight this wheel carries. All
  // wheels push at once, so each taking its share keeps the sum from
  // overshooting.
  const float bodyMass = std::max(rb->mass, 1e-3f);
  const float g = std::max(glm::length(Physics::gravity()), 1e-3f);
  const float weightShare = std::clamp(load / g, 0.0f, bodyMass) / bodyMass;
  const btMatrix3x3& invInertia = body.getInvInertiaTensorWorld();
  const btVector3 arm = ToBt(ground.point - ToGlm(body.getCenterOfMassPosition()));
  auto effectiveMass = [&](const glm::vec3& dir) {
    const btVector3 rd = arm.cross(ToBt(dir));
    const float inv = body.getInvMass() + rd.dot(invInertia * rd);
    return inv > 0.0f ? weightShare / inv : 0.0f;
  };

  // Longitudinal: wheel and body share momentum through the patch; the
  // brake and rolling resistance take some; the tyre passes at most the
  // curve's force.
  const float iw = inertia / (r * r);
  const float brake = std::max(brakeTorque, 0.0f) / r + kRollingResistance * load;  // newtons at the patch
  const float shareX = effectiveMass(fwd), shareY = effectiveMass(side);
  const float momentum = iw * omega * r + shareX * vf;
  const float total = iw + shareX;
  const float common = total > 0.0f ? TowardZero(momentum, brake * dt) / total : 0.0f;
  const float lockX = shareX * (common - vf) / dt;
  const float surface = omega * r;
  const float slipX = (surface - vf) / std::max(std::fabs(vf), kSlipSpeedFloor);
  const float slipY = std::atan(vs / std::max(std::fabs(vf), kSlipSpeedFloor));
  const float patchSpeed = std::sqrt(vs * vs + (surface - vf) * (surface - vf));
  const float stick = std::max(0.0f, 1.0f - std::max(patchSpeed, std::fabs(vf)) / kStaticSpeed);
  const float capX = std::max(forwardFriction.Evaluate(slipX), forwardFriction.Peak() * stick) * load;
  const float lockY = -shareY * vs / dt;
  const float capY = std::max(sidewaysFriction.Evaluate(slipY), sidewaysFriction.Peak() * stick) * load;
  // Standing: each wheel closes only part of the patch velocity per step
  // (all wheels push at once), which under a steady load such as a slope
  // would leave a slow creep. A held force, built up from the step-to-step
  // corrections while the patch sticks, takes the steady part of the load.
  if (stick > 0.0f) {
    holdX_ = std::clamp(holdX_ + kHoldGain * lockX, -brake, brake);
    holdY_ = std::clamp(holdY_ + kHoldGain * lockY, -capY, capY);
  } else {
    holdX_ = holdY_ = 0.0f;
  }
  const float wantX = lockX + holdX_, wantY = lockY + holdY_;
  float fx = Sign(wantX) * std::min(std::fabs(wantX), capX);
  float fy = Sign(wantY) * std::min(std::fabs(wantY), capY);
  // Friction circle over the two peaks.
  const float peakX = forwardFriction.Peak() * load, peakY = sidewaysFriction.Peak() * load;
  if (peakX > 0.0f && peakY > 0.0f) {
    const float e = (fx / peakX) * (fx / peakX) + (fy / peakY) * (fy / peakY);
    if (e > 1.0f) {
      const float scale = 1.0f / std::sqrt(e);
      fx *= scale;
      fy *= scale;
    }
  } else {
    fx = fy = 0.0f;
  }

  // The ground's reaction spins the wheel; then brake and rolling resistance.
  omega -= dt * fx * r / inertia;
  omega = TowardZero(omega, dt * brake * r / inertia);
  angularVelocity_ = omega;
  spin_ = std::fmod(spin_ + omega * dt, glm::two_pi<float>());

  const glm::vec3 total3 = up * load + fwd * fx + side * fy;
  const glm::vec3 at = ground.point + up * forceAppPointDistance;
  body.applyForce(ToBt(total3), ToBt(at - ToGlm(body.getCenterOfMassPosition())));
  if (ground.rigidbody && ground.rigidbody != rb && ground.rigidbody->native && !ground.rigidbody->isKinematic) {
    btRigidBody& other = *ground.rigidbody->native;
    other.applyForce(ToBt(-total3), ToBt(ground.point - ToGlm(other.getCenterOfMassPosition())));
  }

  hit_.point = ground.point;
  hit_.normal = n;
  hit_.forwardDir = fwd;
  hit_.sidewaysDir = side;
  hit_.force = load;
  hit_.forwardSlip = slipX;
  hit_.sidewaysSlip = slipY;
  hit_.collider = ground.collider;
}

}  // namespace dm
