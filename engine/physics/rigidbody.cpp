/*
 * Holds a body's settings and gathers the pushes it gets between physics steps. While native
 * points to a Bullet body, velocities are read from it and written to it at once; without one the
 * cached values stand in. Forces are summed in pendingForce and pendingTorque until the physics
 * system hands them to Bullet at the next step. Enabling, disabling or moving the centre of mass
 * through its setters invalidates the built Bullet objects.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"

namespace dm {

void Rigidbody::Register(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass);
  t.Field("drag", &Rigidbody::drag);
  t.Field("angularDrag", &Rigidbody::angularDrag);
  t.Field("isKinematic", &Rigidbody::isKinematic);
  t.Field("useGravity", &Rigidbody::useGravity);
  t.Field("interpolation", &Rigidbody::interpolation);
  t.Field("constraints", &Rigidbody::constraints);
  t.Field("centerOfMass", &Rigidbody::centerOfMass);
  t.Field("centerOfMassSet", &Rigidbody::centerOfMassSet);
  t.Readout("velocity", &Rigidbody::velocity);
  t.Readout("angularVelocity", &Rigidbody::angularVelocity);
  t.Handler("Sleep", &Rigidbody::Sleep);
  t.Handler("WakeUp", &Rigidbody::WakeUp);
}

void Rigidbody::OnEnable() {
  LiveList<Rigidbody>::Add(this);
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->Invalidate();
}

void Rigidbody::OnDisable() {
  LiveList<Rigidbody>::Remove(this);
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->Invalidate();
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
  centerOfMass = local;
  centerOfMassSet = true;
  // The Bullet body is built around its centre of mass, so a new centre needs a rebuild; assigning
  // the field directly does not ask for one.
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->Invalidate();
}

void Rigidbody::ResetCenterOfMass() {
  centerOfMassSet = false;
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->Invalidate();
}

glm::vec3 Rigidbody::velocity() const { return native ? ToGlm(native->getLinearVelocity()) : cachedVelocity; }

void Rigidbody::SetVelocity(const glm::vec3& v) {
  cachedVelocity = v;
  if (native) {
    native->setLinearVelocity(ToBt(v));
    // A sleeping body is not moved by Bullet, so the new velocity would have no effect without
    // waking it.
    native->activate(true);
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  return native ? ToGlm(native->getAngularVelocity()) : cachedAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  cachedAngularVelocity = w;
  if (native) {
    native->setAngularVelocity(ToBt(w));
    native->activate(true);
  }
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
  if (native) return ToGlm(native->getCenterOfMassPosition());
  return transform().TransformPoint(centerOfMass);
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
  // A spin of 2 rad/s about Y adds 6 m/s along -Z at a point 3 m along +X from the centre.
  return velocity() + glm::cross(angularVelocity(), worldPoint - WorldCenterOfMass());
}

// Finds the steady force that, acting for exactly one kStep, has the effect the mode asks for.
// VelocityChange of 3 m/s on mass 2 gives 3 * 2 / 0.02 = 300 N.
glm::vec3 Rigidbody::ToForce(const glm::vec3& v, ForceMode mode) const {
  switch (mode) {
    case ForceMode::Force:
      return v;
    case ForceMode::Acceleration:
      return v * mass;
    case ForceMode::Impulse:
      return v / PhysicsSystem::kStep;
    case ForceMode::VelocityChange:
      return v * mass / PhysicsSystem::kStep;
  }
  return v;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  pendingForce += ToForce(force, mode);
  WakeUp();
}

void Rigidbody::AddRelativeForce(const glm::vec3& localForce, ForceMode mode) {
  AddForce(transform().TransformDirection(localForce), mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
  const glm::vec3 f = ToForce(force, mode);
  pendingForce += f;
  // The lever arm starts at the centre of mass, and f is already converted, so the torque fits the
  // same single step.
  pendingTorque += glm::cross(worldPoint - WorldCenterOfMass(), f);
  WakeUp();
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pendingTorque += torque;
      break;
    case ForceMode::Impulse:
      pendingTorque += torque / PhysicsSystem::kStep;
      break;
    // Per unit of inertia: straight into the angular velocity.
    case ForceMode::Acceleration:
      // Inertia cancels out, so nothing is queued: 5 rad/s² adds 0.1 rad/s right away.
      SetAngularVelocity(angularVelocity() + torque * PhysicsSystem::kStep);
      break;
    case ForceMode::VelocityChange:
      SetAngularVelocity(angularVelocity() + torque);
      break;
  }
  WakeUp();
}

bool Rigidbody::IsSleeping() const { return native && native->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Sleep() {
  if (native && !isKinematic) {
    // Velocities are cleared first, or the body would still report its old motion and resume it on
    // waking.
    native->setLinearVelocity(btVector3(0, 0, 0));
    native->setAngularVelocity(btVector3(0, 0, 0));
    native->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  if (native) native->activate(true);
}

}  // namespace dm
