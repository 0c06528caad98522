/*
 * Swaps a body's drag while it is inside the trigger, counting its colliders to know when it has
 * fully left.
 */
#include "packages/vehicle/drag_zone.h"

#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"

namespace dm::vehicle {

void DragZone::Register(TypeBuilder<DragZone>& t) {
  t.Field("drag", &DragZone::drag);
  t.Readout("bodiesInside", &DragZone::bodiesInside);
}

void DragZone::OnTriggerEnter(Collider& other) {
  Rigidbody* body = other.attachedRigidbody();
  if (!body) return;
  // A body with several colliders enters once and leaves with its last.
  auto [it, fresh] = inside_.try_emplace(body, 0, body->drag);
  // A second collider finds the existing entry, so the saved drag stays the one from before the
  // zone.
  if (fresh) body->drag = drag;
  ++it->second.first;
}

void DragZone::OnTriggerExit(Collider& other) {
  Rigidbody* body = other.attachedRigidbody();
  auto it = inside_.find(body);
  // Null or uncounted bodies are not in the map and are left alone.
  if (it == inside_.end()) return;
  if (--it->second.first > 0) return;
  body->drag = it->second.second;
  inside_.erase(it);
}

}  // namespace dm::vehicle
