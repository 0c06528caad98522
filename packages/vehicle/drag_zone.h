#pragma once
// A zone that slows bodies in it, such as water or deep mud: on a trigger
// collider, it raises the drag of every Rigidbody that enters and gives it
// back its own drag when it leaves.
#include <map>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace dm {
class Rigidbody;
}

namespace dm::vehicle {

class DragZone : public Component {
  DM_COMPONENT(DragZone)
 public:
  static void Register(TypeBuilder<DragZone>& t);
  float drag = 1.05f;  // the linear drag inside (1/s)
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  int bodiesInside() const { return static_cast<int>(inside_.size()); }

 private:
  std::map<Rigidbody*, std::pair<int, float>> inside_;  // colliders inside, drag before
};

}  // namespace dm::vehicle
