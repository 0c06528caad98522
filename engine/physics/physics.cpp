/*
 * Holds gravity and the layer matrix as process-wide state that does not depend on a running
 * PhysicsSystem, and passes ray casts and transform syncs to the current one. A setter stores its
 * value first, then updates the running system if there is one; a system made later reads the
 * stored gravity when it is constructed.
 */
#include "engine/physics/physics.h"

#include <array>
#include <bitset>
#include <cmath>

#include "engine/physics/physics_world.h"

namespace dm {
namespace {

glm::vec3 gGravity{0.0f, -9.81f, 0.0f};
// ignore[a][b]: layers a and b pass through each other.
std::array<std::bitset<32>, 32> gIgnore{};

}  // namespace

glm::vec3 Physics::gravity() { return gGravity; }

void Physics::SetGravity(const glm::vec3& g) {
  gGravity = g;
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->impl().world.setGravity(ToBt(g));
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask, bool queryTriggers) {
  PhysicsSystem* s = PhysicsSystem::Current();
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN is refused along with zero and negative values.
  if (!s || !(len > 0.0f) || !(maxDistance > 0.0f)) return false;
  s->SyncTransforms();
  // Bullet's ray test wants a finite end point.
  const float reach = std::isfinite(maxDistance) ? maxDistance : 1.0e5f;
  return s->impl().Raycast(origin, origin + direction / len * reach, hit, layerMask, queryTriggers, nullptr);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (gIgnore[static_cast<size_t>(a)][static_cast<size_t>(b)] == ignore) return;
  gIgnore[static_cast<size_t>(a)][static_cast<size_t>(b)] = ignore;
  // Kept symmetric, because the pair filter asks with its two layers in either order.
  gIgnore[static_cast<size_t>(b)][static_cast<size_t>(a)] = ignore;
  // Pairs already found were let through by the old matrix: start over.
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->Invalidate();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return gIgnore[static_cast<size_t>(a)][static_cast<size_t>(b)];
}

void Physics::SyncTransforms() {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->SyncTransforms();
}

}  // namespace dm
