#pragma once
// Holds this object's Rigidbody to connectedBody (or to its place in the
// world when there is none) with a six-axis spring constraint. Each linear
// and angular axis is Locked, Limited (to +-limit metres or degrees) or Free;
// drives pull every axis back to the anchors' rest pose with a spring and
// damper. Setting connectedBody (SetConnectedBody, or the field and then
// Rebuild) reconnects at run time. breakForce > 0 lets the joint snap.
//
//   { "type": "ConfigurableJoint", "connectedBody": "../Truck", "anchor": [0, 0, 3],
//     "connectedAnchor": [0, 0, -4], "xMotion": 0, "yMotion": 0, "zMotion": 0,
//     "angularYMotion": 1, "angularYLimit": 60 }
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"

class btTypedConstraint;

namespace dm {

class Rigidbody;

enum class JointMotion { Locked = 0, Limited = 1, Free = 2 };

struct JointDrive {
  float spring = 0.0f;
  float damper = 0.0f;
};

class ConfigurableJoint : public Component {
  DM_COMPONENT(ConfigurableJoint)
 public:
  static void Register(TypeBuilder<ConfigurableJoint>& t);

  Rigidbody* connectedBody = nullptr;
  glm::vec3 anchor{0.0f};           // local to this object
  glm::vec3 connectedAnchor{0.0f};  // local to the connected object (world point without one)
  JointMotion xMotion = JointMotion::Locked, yMotion = JointMotion::Locked, zMotion = JointMotion::Locked;
  JointMotion angularXMotion = JointMotion::Free, angularYMotion = JointMotion::Free,
              angularZMotion = JointMotion::Free;
  float linearLimit = 0.0f;                                                   // metres, each Limited linear axis
  float angularXLimit = 45.0f, angularYLimit = 45.0f, angularZLimit = 45.0f;  // degrees
  JointDrive linearDrive;
  JointDrive angularDrive;
  float breakForce = 0.0f;  // newtons; 0: unbreakable

  void SetConnectedBody(Rigidbody* body);
  void Rebuild();
  bool IsBroken() const;

  void OnEnable() override;
  void OnDisable() override;

  // The physics system's side.
  btTypedConstraint* native = nullptr;
  bool wasBroken = false;
};

template <>
struct FieldTraits<JointDrive> {
  static constexpr FieldKind kind = FieldKind::Other;
  static nlohmann::json Get(const JointDrive& v) { return {{"spring", v.spring}, {"damper", v.damper}}; }
  static std::string Set(JointDrive& v, const nlohmann::json& j, const RefResolver&);
};

}  // namespace dm
