#pragma once
// The physics façade for game code: gravity, ray casts, the layer collision
// matrix and transform sync. Works with the running PhysicsSystem; without
// one, ray casts find nothing.
#include <glm/glm.hpp>
#include <limits>

#include "engine/physics/collision.h"

namespace dm {

class Physics {
 public:
  static constexpr int kDefaultRaycastLayers = -1;  // every layer

  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& g);

  // The nearest non-trigger collider (triggers too with queryTriggers) on a
  // layer in layerMask along the ray; `direction` need not be unit length.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask = kDefaultRaycastLayers, bool queryTriggers = false);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity()) {
    return Raycast(origin, direction, maxDistance, hit);
  }

  // Layers a and b stop (ignore = true) or resume colliding and triggering.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static bool LayersCollide(int a, int b) { return !GetIgnoreLayerCollision(a, b); }

  // Pushes moved transforms into the physics world now (ray casts after
  // moving objects in the same frame need it; steps do it themselves).
  static void SyncTransforms();
};

}  // namespace dm
