#pragma once
// A dynamic (or kinematic) body: the physics system simulates it and writes
// its pose back into the Transform after each step. Its shape is made of the
// colliders on its object and on children that have no Rigidbody of their own.
//
//   { "type": "Rigidbody", "mass": 12000, "drag": 0.05, "angularDrag": 0.5,
//     "centerOfMass": [0, 0.6, 0.3] }
//
// Drag: each step velocity is divided by (1 + drag * dt), so any drag >= 0
// means something (0.05, 4 and 40 all differ), unlike a clamped 0..1 factor.
// angularDrag works the same on the angular velocity.
// centerOfMass is local to the object. Until it is set (field or
// SetCenterOfMass) it is the volume-weighted centre of the colliders.
// interpolation is accepted and kept but poses are not interpolated between
// steps (rendering shows the last step's pose).
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/live_list.h"
#include "engine/data/type_registry.h"

class btRigidBody;

namespace dm {

enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

// Bits of Rigidbody::constraints.
enum RigidbodyConstraints : int {
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
};

enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };

class Rigidbody : public Component {
  DM_COMPONENT(Rigidbody)
 public:
  static void Register(TypeBuilder<Rigidbody>& t);

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool isKinematic = false;
  bool useGravity = true;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  int constraints = 0;  // RigidbodyConstraints bits
  glm::vec3 centerOfMass{0.0f};
  bool centerOfMassSet = false;  // "centerOfMass" in a scene file sets it

  void SetCenterOfMass(const glm::vec3& local);
  void ResetCenterOfMass();

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // radians per second, world
  void SetAngularVelocity(const glm::vec3& w);
  // Velocity of the body at a world point.
  glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;
  glm::vec3 WorldCenterOfMass() const;

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

  // The physics system's side; not for game code.
  btRigidBody* native = nullptr;
  glm::vec3 pendingForce{0.0f}, pendingTorque{0.0f};  // world, newtons and newton-metres
  glm::vec3 cachedVelocity{0.0f}, cachedAngularVelocity{0.0f};
  glm::vec3 comUsed{0.0f};  // the centre of mass the body was built with (local, scaled)

 private:
  glm::vec3 ToForce(const glm::vec3& v, ForceMode mode) const;
};

}  // namespace dm
