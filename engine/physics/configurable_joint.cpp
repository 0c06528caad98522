/*
 * Turns a joint's settings into a Bullet six-degree-of-freedom spring constraint between its body
 * and either another body or a given anchor body. The component itself only keeps its place in the
 * live list and invalidates the physics system when it is enabled, disabled, reconnected or
 * rebuilt. MakeJoint does the conversion: attachment frames first, then limits, springs and the
 * break threshold. It reads the fields once, so later changes to them need a new constraint.
 */
#include "engine/physics/configurable_joint.h"

#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"
#include "engine/core/live_list.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace dm {

void ConfigurableJoint::Register(TypeBuilder<ConfigurableJoint>& t) {
  t.Field("connectedBody", &ConfigurableJoint::connectedBody);
  t.Field("anchor", &ConfigurableJoint::anchor);
  t.Field("connectedAnchor", &ConfigurableJoint::connectedAnchor);
  t.Field("xMotion", &ConfigurableJoint::xMotion);
  t.Field("yMotion", &ConfigurableJoint::yMotion);
  t.Field("zMotion", &ConfigurableJoint::zMotion);
  t.Field("angularXMotion", &ConfigurableJoint::angularXMotion);
  t.Field("angularYMotion", &ConfigurableJoint::angularYMotion);
  t.Field("angularZMotion", &ConfigurableJoint::angularZMotion);
  t.Field("linearLimit", &ConfigurableJoint::linearLimit);
  t.Field("angularXLimit", &ConfigurableJoint::angularXLimit);
  t.Field("angularYLimit", &ConfigurableJoint::angularYLimit);
  t.Field("angularZLimit", &ConfigurableJoint::angularZLimit);
  t.Field("linearDrive", &ConfigurableJoint::linearDrive);
  t.Field("angularDrive", &ConfigurableJoint::angularDrive);
  t.Field("breakForce", &ConfigurableJoint::breakForce);
  t.Handler("Rebuild", &ConfigurableJoint::Rebuild);
}

std::string FieldTraits<JointDrive>::Set(JointDrive& v, const nlohmann::json& j, const RefResolver&) {
  return ReadNumberFields(j, {{"spring", &v.spring}, {"damper", &v.damper}});
}

void ConfigurableJoint::OnEnable() {
  LiveList<ConfigurableJoint>::Add(this);
  Rebuild();
}

void ConfigurableJoint::OnDisable() {
  LiveList<ConfigurableJoint>::Remove(this);
  Rebuild();
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
  connectedBody = body;
  // A new connection starts whole, whatever happened to the last one.
  wasBroken = false;
  Rebuild();
}

void ConfigurableJoint::Rebuild() {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->Invalidate();
}

// Bullet disables a constraint that exceeds its breaking impulse, so a disabled one is broken;
// wasBroken answers while no constraint exists.
bool ConfigurableJoint::IsBroken() const { return native ? !native->isEnabled() : wasBroken; }

// The caller owns the result, which holds references to both bodies and so must be destroyed
// before them.
std::unique_ptr<btTypedConstraint> MakeJoint(ConfigurableJoint& j, BodyEntry& self, BodyEntry* other,
                                             btRigidBody* anchor) {
  Rigidbody& rbA = *self.rb;
  // Frames in each body's centre-of-mass space, both with the orientation
  // of this body at the time of connection, so that the rest pose is the
  // pose the bodies were in (plus the anchors).
  const glm::vec3 scaleA = rbA.transform().LossyScale();
  const glm::quat rotA = rbA.transform().Rotation();
  // With anchor (0, 1, 0), scale 2 and comUsed (0, 0.5, 0) the frame sits at (0, 1.5, 0) from the
  // centre of mass.
  btTransform frameA = MakeBt(j.anchor * scaleA - rbA.comUsed, glm::quat(1, 0, 0, 0));
  btTransform frameB;
  if (other) {
    Rigidbody& rbB = *other->rb;
    const glm::quat rotB = rbB.transform().Rotation();
    const glm::vec3 local = j.connectedAnchor * rbB.transform().LossyScale() - rbB.comUsed;
    // Cancels B's rotation: with A yawed 90 degrees and B 30, this frame is yawed 60 and both
    // frames share one world orientation.
    frameB = MakeBt(local, glm::inverse(rotB) * rotA);
  } else {
    frameB = MakeBt(j.connectedAnchor, rotA);
  }
  if (!other && !anchor) return nullptr;
  btRigidBody& bodyB = other ? *other->body : *anchor;
  auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*self.body, bodyB, frameA, frameB);
  const JointMotion linear[3] = {j.xMotion, j.yMotion, j.zMotion};
  const JointMotion angular[3] = {j.angularXMotion, j.angularYMotion, j.angularZMotion};
  const float angularLimit[3] = {j.angularXLimit, j.angularYLimit, j.angularZLimit};
  btVector3 linLo, linHi, angLo, angHi;
  for (int i = 0; i < 3; ++i) {
    switch (linear[i]) {
      case JointMotion::Locked:
        linLo[i] = 0.0f;
        linHi[i] = 0.0f;
        break;
      case JointMotion::Limited:
        linLo[i] = -j.linearLimit;
        linHi[i] = j.linearLimit;
        break;
      case JointMotion::Free:
        linLo[i] = 1.0f;
        linHi[i] = -1.0f;
        break;  // lower > upper: free
    }
    // The middle angle of Bullet's xyz order must stay inside +-90 degrees.
    const float maxDeg = i == 1 ? 89.0f : 180.0f;
    // Drops the sign and clamps: 120 on y becomes 89 degrees, -45 becomes 45.
    const float lim = glm::radians(std::min(std::fabs(angularLimit[i]), maxDeg));
    switch (angular[i]) {
      case JointMotion::Locked:
        angLo[i] = 0.0f;
        angHi[i] = 0.0f;
        break;
      case JointMotion::Limited:
        angLo[i] = -lim;
        angHi[i] = lim;
        break;
      case JointMotion::Free:
        // The y angle cannot be left unlimited, so Free means its widest range, +-89 degrees.
        if (i == 1) {
          angLo[i] = -glm::radians(maxDeg);
          angHi[i] = glm::radians(maxDeg);
        } else {
          angLo[i] = 1.0f;
          angHi[i] = -1.0f;
        }
        break;
    }
  }
  c->setLinearLowerLimit(linLo);
  c->setLinearUpperLimit(linHi);
  c->setAngularLowerLimit(angLo);
  c->setAngularUpperLimit(angHi);
  for (int i = 0; i < 6; ++i) {
    const JointDrive& d = i < 3 ? j.linearDrive : j.angularDrive;
    const JointMotion m = i < 3 ? linear[i] : angular[i - 3];
    // A damper without a spring still counts as a drive; locked axes have nothing to drive.
    if (m == JointMotion::Locked || (d.spring <= 0.0f && d.damper <= 0.0f)) continue;
    c->enableSpring(i, true);
    c->setStiffness(i, d.spring);
    c->setDamping(i, d.damper);
  }
  // Force times step length gives impulse: 500 N over a 0.02 s step would be 10 N s. At zero or
  // below, Bullet's default threshold stays, which in effect never breaks.
  if (j.breakForce > 0.0f) c->setBreakingImpulseThreshold(j.breakForce * PhysicsSystem::kStep);
  // Keeps the jointed bodies from falling asleep; the anchor body is left as it is.
  self.body->setActivationState(DISABLE_DEACTIVATION);
  if (other) other->body->setActivationState(DISABLE_DEACTIVATION);
  return c;
}

}  // namespace dm
