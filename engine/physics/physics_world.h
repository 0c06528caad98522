#pragma once
// Inside of the physics system: the Bullet world and what each component
// became in it. Only engine/physics .cpp files include this (it pulls in
// Bullet).
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/collision.h"
#include "engine/physics/physics_system.h"

namespace dm {

class WheelCollider;

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform MakeBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

struct BodyEntry;

// What a Bullet collision object's user pointer leads to.
struct PhysTag {
  Collider* collider = nullptr;  // static or trigger objects: their collider
  BodyEntry* body = nullptr;     // bodies, and triggers on a body
  int layer = 0;
  bool isTrigger = false;
  bool isStatic = false;     // no body at all
  bool isKinematic = false;  // a kinematic body (or part of one)
};

// A collider's shape, with what it keeps alive.
struct ShapeEntry {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btStridingMeshInterface> mesh;
  std::vector<float> vertices;
  std::vector<int> indices;
  std::vector<float> heights;
  // The shape's pose relative to the collider's object (scale applied).
  glm::vec3 offset{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct ColliderEntry {
  Collider* collider = nullptr;
  ShapeEntry shape;
  BodyEntry* body = nullptr;                  // the body it is part of (for triggers: rides along)
  int childIndex = -1;                        // index in the body's compound
  std::unique_ptr<btCollisionObject> object;  // static geometry and triggers
  PhysTag tag;
  glm::vec3 lastPos{0.0f};
  glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> empty;  // the shape of a body without colliders
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> children;  // compound child i is children[i]
  PhysTag tag;
  bool kinematic = false;
  float mass = 0.0f;
  bool useGravity = true;
  int constraints = 0;
  glm::vec3 inertiaUnit{1.0f};  // inertia for a mass of 1
  glm::vec3 lastPos{0.0f};
  glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 preStepVelocity{0.0f};
};

struct PhysicsSystem::Impl {
  Impl();
  ~Impl();

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::map<Collider*, std::unique_ptr<ColliderEntry>> colliders;
  std::map<Rigidbody*, std::unique_ptr<BodyEntry>> bodies;
  std::map<ConfigurableJoint*, std::unique_ptr<btTypedConstraint>> joints;
  std::unique_ptr<btRigidBody> worldAnchor;  // the fixed end of joints without a connected body (not added)
  bool built = false;

  // Overlapping trigger pairs and touching collider pairs of the last step
  // (first < second by address).
  std::set<std::pair<Collider*, Collider*>> triggerPairs;
  std::set<std::pair<Collider*, Collider*>> touchPairs;

  void Build();
  void TearDown(bool keepState);
  // Moved transforms (game code, kinematic bodies) into Bullet; true when
  // anything moved.
  bool PushPoses();
  // Mass, gravity, freezes, drag and the forces added since the last step.
  void PushBodyState();
  void PullTransforms();
  void DispatchContacts();

  // Resolves the collider of a contact or ray hit on `object`: child `index`
  // of a body's compound, or the object's own collider.
  Collider* ColliderOf(const btCollisionObject* object, int index) const;
  // Ray cast; `ignore` (a body) is skipped.
  bool Raycast(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit, int layerMask, bool queryTriggers,
               const btCollisionObject* ignore);
};

// Shapes (physics_shapes.cpp). False with the reason when the collider has
// no usable shape. `forBody`: convex shapes only.
bool BuildShape(Collider& collider, const glm::vec3& scale, bool forBody, ShapeEntry& out, std::string& error);

// The constraint of a joint (configurable_joint.cpp); `other` null: held to
// `anchor`, a fixed body at the world origin (not in the world). Null when
// it cannot be made.
std::unique_ptr<btTypedConstraint> MakeJoint(ConfigurableJoint& joint, BodyEntry& self, BodyEntry* other,
                                             btRigidBody* anchor);

}  // namespace dm
