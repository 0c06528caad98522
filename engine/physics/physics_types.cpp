/*
 * Passes each concrete component class to the shared TypeRegistry instance, one call per class, so
 * a new physics component needs its own line here before scene files can name it.
 */
#include "engine/physics/physics_types.h"

#include "engine/data/type_registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace dm {

void RegisterPhysicsTypes() {
  TypeRegistry& r = TypeRegistry::Instance();
  r.Register<Rigidbody>();
  r.Register<BoxCollider>();
  r.Register<SphereCollider>();
  r.Register<CapsuleCollider>();
  r.Register<MeshCollider>();
  r.Register<TerrainCollider>();
  r.Register<WheelCollider>();
  r.Register<ConfigurableJoint>();
}

}  // namespace dm
