#pragma once
// What contact callbacks and ray casts report.
#include <glm/glm.hpp>
#include <vector>

namespace dm {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // world, pointing from the other collider towards this one
  float separation = 0.0f;             // negative while penetrating
};

// Passed to OnCollisionEnter of the components of each object: always about
// the *other* side of the contact.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object
  Rigidbody* rigidbody = nullptr;    // its body, null for static geometry
  std::vector<ContactPoint> contacts;
  // This side's body velocity minus the other's, both taken just before the
  // step in which they touched (a static side counts as at rest).
  glm::vec3 relativeVelocity{0.0f};
};

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
};

}  // namespace dm
