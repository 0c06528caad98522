#pragma once
// Registers the physics component types (Rigidbody, the colliders,
// WheelCollider, ConfigurableJoint) with the type registry, so that scene
// files can use them.
namespace dm {

void RegisterPhysicsTypes();

}  // namespace dm
