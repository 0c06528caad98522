// After a step: which trigger pairs overlap and which collider pairs touch,
// compared with the step before, and the callbacks that follow. Also ray
// casts, which resolve hits to colliders the same way.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/live_list.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace dm {
namespace {

using Pair = std::pair<Collider*, Collider*>;

// Puts a pair in address order, so that (a, b) and (b, a) are one key in the sets and last step's
// pairs can be looked up.
Pair Ordered(Collider* a, Collider* b) { return a < b ? Pair{a, b} : Pair{b, a}; }

// Compares addresses without dereferencing c, so it can be asked about a collider that a callback
// has already destroyed.
bool IsLive(Collider* c) {
  auto& live = LiveList<Collider>::All();
  return std::find(live.begin(), live.end(), c) != live.end();
}

// Every component of the collider's object, and of its body's object when
// that is another one.
void ForEachReceiver(Collider& c, const std::function<void(Component&)>& call) {
  std::vector<GameObject*> objects{&c.gameObject()};
  if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject())
    objects.push_back(&rb->gameObject());
  for (GameObject* o : objects) {
    // Walk a copy of the list, since a callback may add components to the object while the loop
    // runs.
    std::vector<Component*> list;
    for (auto& comp : o->components()) list.push_back(comp.get());
    for (Component* comp : list)
      if (!comp->IsDestroyed()) call(*comp);
  }
}

struct TouchInfo {
  std::vector<ContactPoint> contactsOnB;  // normals pointing from B to A
  glm::vec3 velocityA{0.0f}, velocityB{0.0f};
};

}  // namespace

// Maps a Bullet object and child index to a collider. An object with its own collider ignores the
// index; a body's compound uses it to pick from children, which Build fills in the same order as
// the compound's child shapes. An index out of range, such as -1, falls back to the first child,
// and a body without children gives null.
Collider* PhysicsSystem::Impl::ColliderOf(const btCollisionObject* object, int index) const {
  auto* tag = static_cast<const PhysTag*>(object->getUserPointer());
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (!tag->body || tag->body->children.empty()) return nullptr;
  if (index >= 0 && static_cast<size_t>(index) < tag->body->children.size())
    return tag->body->children[static_cast<size_t>(index)];
  return tag->body->children.front();
}

// Sorts Bullet's contact manifolds into trigger and touch pairs, compares them with the sets of
// the step before, and then calls the components. Triggers get enter, stay and exit; solid pairs
// only get an enter call.
void PhysicsSystem::Impl::DispatchContacts() {
  std::set<Pair> triggers, touches;
  std::map<Pair, TouchInfo> info;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    auto* t0 = static_cast<const PhysTag*>(o0->getUserPointer());
    auto* t1 = static_cast<const PhysTag*>(o1->getUserPointer());
    if (!t0 || !t1) continue;
    float deepest = 1e9f;
    // Bullet keeps contact points for surfaces that are near but still apart, so the smallest
    // distance decides. A trigger needs real overlap, at most 0, while a solid pair counts as
    // touching up to 0.01 apart: a gap of 0.005 is a touch but not a trigger overlap.
    for (int k = 0; k < n; ++k) deepest = std::min(deepest, m->getContactPoint(k).getDistance());
    const btManifoldPoint& first = m->getContactPoint(0);
    Collider* a = ColliderOf(o0, first.m_index0);
    Collider* b = ColliderOf(o1, first.m_index1);
    if (!a || !b) continue;
    if (t0->isTrigger || t1->isTrigger) {
      if (deepest <= 0.0f) triggers.insert(Ordered(a, b));
      continue;
    }
    if (deepest > 0.01f) continue;
    const Pair key = Ordered(a, b);
    touches.insert(key);
    if (touchPairs.count(key)) continue;  // not new: no details needed
    TouchInfo& ti = info[key];
    // Bullet's normal points from its B to its A. When sorting puts b first, the normal is negated
    // and the velocities change places, so that both still refer to the pair's order.
    const bool swapped = key.first != a;  // key.first is B in Bullet's terms
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      ContactPoint cp;
      cp.point = ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);  // between the surfaces
      cp.normal = ToGlm(p.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
      cp.separation = p.getDistance();
      ti.contactsOnB.push_back(cp);
    }
    // The solver has already changed the velocities by now, so the ones saved in PushBodyState
    // tell how fast the two met. A collider without a body counts as standing still.
    const glm::vec3 v0 = t0->body ? t0->body->preStepVelocity : glm::vec3(0.0f);
    const glm::vec3 v1 = t1->body ? t1->body->preStepVelocity : glm::vec3(0.0f);
    ti.velocityA = swapped ? v1 : v0;
    ti.velocityB = swapped ? v0 : v1;
  }

  // Collect first, call after: callbacks may add, remove or move things.
  struct Event {
    enum Kind { Enter, Stay, Exit, Touch } kind;
    Pair pair;
    TouchInfo touch;
  };
  std::vector<Event> events;
  // With {P, Q} last step and {Q, R} now, R gets Enter, Q gets Stay and P gets Exit.
  for (const Pair& p : triggers) events.push_back({triggerPairs.count(p) ? Event::Stay : Event::Enter, p, {}});
  for (const Pair& p : triggerPairs)
    if (!triggers.count(p)) events.push_back({Event::Exit, p, {}});
  for (const Pair& p : touches)
    if (!touchPairs.count(p)) events.push_back({Event::Touch, p, info[p]});
  // Stored before the callbacks run: a callback that leads to TearDown prunes these sets, and
  // storing them afterwards would bring the pruned pairs back.
  triggerPairs = std::move(triggers);
  touchPairs = std::move(touches);

  for (const Event& e : events) {
    Collider* a = e.pair.first;
    Collider* b = e.pair.second;
    if (!IsLive(a) || !IsLive(b)) continue;
    if (e.kind == Event::Touch) {
      // On A's side the other is B, with normals from B towards A.
      auto make = [](Collider* other, const std::vector<ContactPoint>& pts, float sign, const glm::vec3& self,
                     const glm::vec3& otherVel) {
        Collision col;
        col.collider = other;
        col.gameObject = &other->gameObject();
        col.rigidbody = other->attachedRigidbody();
        col.contacts = pts;
        for (ContactPoint& cp : col.contacts) cp.normal *= sign;
        col.relativeVelocity = self - otherVel;
        return col;
      };
      // Both sides are built before the first call, because that call may destroy either collider.
      // If A moves at 5 along x and B stands still, A receives relative velocity 5 and B receives
      // -5.
      const Collision forA = make(b, e.touch.contactsOnB, 1.0f, e.touch.velocityA, e.touch.velocityB);
      const Collision forB = make(a, e.touch.contactsOnB, -1.0f, e.touch.velocityB, e.touch.velocityA);
      ForEachReceiver(*a, [&](Component& c) { c.OnCollisionEnter(forA); });
      if (IsLive(b)) ForEachReceiver(*b, [&](Component& c) { c.OnCollisionEnter(forB); });
      continue;
    }
    auto call = [&](Component& c, Collider& other) {
      if (e.kind == Event::Enter)
        c.OnTriggerEnter(other);
      else if (e.kind == Event::Stay)
        c.OnTriggerStay(other);
      else
        c.OnTriggerExit(other);
    };
    ForEachReceiver(*a, [&](Component& c) { call(c, *b); });
    // Checked again because the callbacks on a's side may have removed either one.
    if (IsLive(a) && IsLive(b)) ForEachReceiver(*b, [&](Component& c) { call(c, *a); });
  }
}

namespace {

// Keeps the nearest hit that passes the layer and trigger tests, and remembers which compound
// child it struck. Bullet asks needsCollision for each candidate object before testing its shape.
struct RayFilter : btCollisionWorld::ClosestRayResultCallback {
  RayFilter(const btVector3& from, const btVector3& to, int mask, bool triggers, const btCollisionObject* skip)
      : ClosestRayResultCallback(from, to), layerMask(mask), queryTriggers(triggers), ignore(skip) {
    // The GJK cast is exact to well under a millimetre on boxes, which the
    // wheels' rest height needs.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == ignore) return false;
    auto* tag = static_cast<const PhysTag*>(object->getUserPointer());
    if (!tag) return false;
    if (tag->isTrigger && !queryTriggers) return false;
    // A body's triggers are separate Bullet objects, so skipping the body itself does not skip
    // them.
    if (ignore && tag->isTrigger && tag->body && tag->body->body.get() == ignore) return false;
    // Layer 3 tests bit 8, so a mask of 8 hits that layer alone and -1 hits all 32.
    return (layerMask & (1 << (tag->layer & 31))) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Compound children report their index as the triangle index.
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    // Bullet reports only hits nearer than the best so far, so the index stored last belongs to
    // the final hit.
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  int layerMask;
  bool queryTriggers;
  const btCollisionObject* ignore;
  int childIndex = -1;
};

}  // namespace

bool PhysicsSystem::Impl::Raycast(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit, int layerMask,
                                  bool queryTriggers, const btCollisionObject* ignore) {
  RayFilter cb(ToBt(from), ToBt(to), layerMask, queryTriggers, ignore);
  world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
  if (!cb.hasHit()) return false;
  hit.point = ToGlm(cb.m_hitPointWorld);
  hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
  // The fraction runs from 0 at the start to 1 at the end of the ray: 0.25 on a 10 m ray is 2.5 m.
  // On a miss the function has returned earlier and hit is unchanged.
  hit.distance = glm::length(to - from) * cb.m_closestHitFraction;
  auto* tag = static_cast<const PhysTag*>(cb.m_collisionObject->getUserPointer());
  // On a mesh the stored index is a triangle and not a child, so it is passed on only for
  // compounds.
  const bool compound = tag && !tag->collider;
  hit.collider = ColliderOf(cb.m_collisionObject, compound ? cb.childIndex : -1);
  hit.rigidbody = tag && tag->body ? tag->body->rb : nullptr;
  return true;
}

}  // namespace dm
