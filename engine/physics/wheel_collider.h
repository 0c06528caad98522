#pragma once
// A ray-cast suspension wheel of the Rigidbody in its parents. The object's
// position is the top of the suspension; the wheel hangs below it along the
// object's down axis, at most suspensionDistance, and touches the ground
// with its lowest point. Each step, before the body moves:
//   - suspension: spring * (compression - targetPosition * suspensionDistance)
//     + damper * compression speed, never pulling, along the chassis up
//     axis; past full compression a stiff bump stop takes over;
//   - the load (that force) scales the tyre forces: forward and sideways
//     friction curves of the slip, held inside a friction circle, and never
//     more than would stop the contact patch sliding within one step, so
//     heavy trucks stay stable at 0.02 s without substeps;
//   - below 0.5 m/s of patch speed the grip may reach the curve's peak
//     (static friction), and a held force that builds up from the
//     corrections takes steady loads (a slope), so a parked truck neither
//     creeps nor jitters; the longitudinal hold is limited by the brake;
//   - the wheel spins up from motorTorque, is slowed by brakeTorque and
//     wheelDampingRate and by the ground, with inertia mass * radius^2 / 2;
//     a rolling resistance of 0.8 % of the load slows it like a light brake.
// Forward slip is (surface speed - ground speed) / max(|ground speed|, 1 m/s);
// sideways slip is atan(side speed / max(|forward speed|, 1 m/s)) in radians.
//
//   { "type": "WheelCollider", "radius": 0.55, "suspensionDistance": 0.3, "mass": 80,
//     "suspensionSpring": {"spring": 150000, "damper": 12000, "targetPosition": 0.5},
//     "forwardFriction": {"extremumSlip": 0.4, "extremumValue": 1, "asymptoteSlip": 0.8,
//                         "asymptoteValue": 0.5, "stiffness": 1} }
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/live_list.h"
#include "engine/data/type_registry.h"
#include "engine/physics/wheel_friction.h"

namespace dm {

class Collider;
class Rigidbody;

struct JointSpring {
  float spring = 35000.0f;
  float damper = 4500.0f;
  float targetPosition = 0.5f;  // 0 fully extended .. 1 fully compressed
};

struct WheelHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec3 forwardDir{0.0f, 0.0f, -1.0f};
  glm::vec3 sidewaysDir{1.0f, 0.0f, 0.0f};
  float force = 0.0f;  // suspension force, newtons
  float forwardSlip = 0.0f;
  float sidewaysSlip = 0.0f;
  Collider* collider = nullptr;
};

class WheelCollider : public Component {
  DM_COMPONENT(WheelCollider)
 public:
  static void Register(TypeBuilder<WheelCollider>& t);

  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  JointSpring suspensionSpring;
  float forceAppPointDistance = 0.0f;  // above the tyre's lowest point
  float mass = 20.0f;
  float wheelDampingRate = 0.25f;  // newton-metres per radian per second
  WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  float motorTorque = 0.0f;  // newton-metres, positive drives forward
  float brakeTorque = 0.0f;  // newton-metres, >= 0
  float steerAngle = 0.0f;   // degrees about the up axis, positive turns right

  float rpm() const;
  bool isGrounded() const { return grounded_; }
  bool GetGroundHit(WheelHit& hit) const;
  // The visual wheel: centre, and rotation with steer and spin.
  void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override { LiveList<WheelCollider>::Add(this); }
  void OnDisable() override { LiveList<WheelCollider>::Remove(this); }

  // The physics system calls this before each step, with the body's pose up
  // to date. `dt` is the step.
  void Simulate(float dt);

 private:
  Rigidbody* Body() const;
  bool grounded_ = false;
  WheelHit hit_;
  float angularVelocity_ = 0.0f;  // radians per second, positive rolls forward
  float spin_ = 0.0f;             // radians, for the visual wheel
  float offset_ = 0.0f;           // wheel centre below the suspension top, metres
  float lastCompression_ = -1.0f;
  float holdX_ = 0.0f, holdY_ = 0.0f;  // standing hold forces, newtons
};

template <>
struct FieldTraits<JointSpring> {
  static constexpr FieldKind kind = FieldKind::Other;
  static nlohmann::json Get(const JointSpring& v);
  static std::string Set(JointSpring& v, const nlohmann::json& j, const RefResolver&);
};
template <>
struct FieldTraits<WheelFrictionCurve> {
  static constexpr FieldKind kind = FieldKind::Other;
  static nlohmann::json Get(const WheelFrictionCurve& v);
  static std::string Set(WheelFrictionCurve& v, const nlohmann::json& j, const RefResolver&);
};

// Reads the named numbers of an object field into the pointed-to floats;
// unknown keys and non-numbers are errors naming the key.
std::string ReadNumberFields(const nlohmann::json& j, std::initializer_list<std::pair<const char*, float*>> fields);

}  // namespace dm
