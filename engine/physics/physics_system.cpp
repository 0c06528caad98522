/*
 * Mirrors the live physics components into a Bullet world and advances it in fixed steps. The
 * world is built on demand from the component lists and dropped as a whole by TearDown when
 * something structural changes; velocities, broken joints and current pairs survive that, so the
 * next Build carries on from them. A step pushes transforms and body settings in, lets the wheels
 * act, runs the solver, copies poses back and then sends the contact callbacks. The last pose
 * exchanged with each object is remembered, which is how a move by game code is told apart from
 * one by the simulation.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <chrono>

#include "engine/core/game_object.h"
#include "engine/core/live_list.h"
#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace dm {
namespace {

PhysicsSystem* gCurrent = nullptr;

// Pairs that may touch: layers that collide, never two static things, never
// a trigger with static geometry or with another trigger, never a body with
// its own triggers.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* a = static_cast<const PhysTag*>(o0->getUserPointer());
    auto* b = static_cast<const PhysTag*>(o1->getUserPointer());
    if (!a || !b) return true;  // objects of someone else (benchmarks)
    // Static and kinematic things are not pushed by contacts, so a pair of them is dropped unless
    // one is a trigger. A kinematic body entering a trigger therefore still counts.
    const bool fixedA = a->isStatic || a->isKinematic, fixedB = b->isStatic || b->isKinematic;
    if (fixedA && fixedB && !a->isTrigger && !b->isTrigger) return false;
    if (a->isTrigger && (b->isTrigger || b->isStatic)) return false;
    if (b->isTrigger && a->isStatic) return false;
    // The null test matters: two colliders without a body would otherwise look like parts of the
    // same one.
    if (a->body && a->body == b->body) return false;
    return Physics::LayersCollide(a->layer, b->layer);
  }
};

bool Live(const Component* c) { return c && c->isActiveAndEnabled(); }

// The live Rigidbody on this object or the nearest parent with one.
Rigidbody* OwningBody(Collider& c) {
  // The search starts at the collider's own object, and a disabled Rigidbody is passed over in
  // favour of one further up.
  for (Transform* t = &c.transform(); t; t = t->Parent())
    for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
      if (Live(rb)) return rb;
  return nullptr;
}

glm::vec3 Scaled(const glm::vec3& local, const glm::vec3& scale) { return local * scale; }

}  // namespace

PhysicsSystem::Impl::Impl() {
  // The pair cache keeps only a raw pointer, so the filter is owned here.
  filter = std::make_unique<PairFilter>();
  world.getPairCache()->setOverlapFilterCallback(filter.get());
  world.setGravity(ToBt(Physics::gravity()));
}

// With false, TearDown does not write to any component. When a PhysicsSystem is destroyed, its
// destructor has already torn the world down and this call returns at once.
PhysicsSystem::Impl::~Impl() { TearDown(false); }

// The newest system becomes the current one and remembers the one before, which its destructor
// puts back.
PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()), previous_(gCurrent) { gCurrent = this; }

PhysicsSystem::~PhysicsSystem() {
  // Live components must not keep pointers into this world. (Components of a
  // world already gone dropped theirs in OnDisable, leaving nothing built.)
  impl_->TearDown(true);
  if (gCurrent == this) gCurrent = previous_;
}

PhysicsSystem* PhysicsSystem::Current() { return gCurrent; }

void PhysicsSystem::Invalidate() {
  // Components may be about to go away: drop every Bullet object that
  // points at them now, keeping velocities in the components.
  impl_->TearDown(true);
}

void PhysicsSystem::SyncTransforms() {
  const bool fresh = !impl_->built;
  impl_->Build();
  // PushPoses has to come first in the condition, or a fresh build would skip it. A fresh world
  // reports no moves, since Build took the poses itself, yet its bounds still need the update.
  if (impl_->PushPoses() || fresh) impl_->world.updateAabbs();
}

// Empties the Bullet world. Constraints go first because they refer to bodies, and objects leave
// the world before their shapes are freed. With keepState, what must outlast the world is saved in
// the components and their pointers into it are cleared.
void PhysicsSystem::Impl::TearDown(bool keepState) {
  if (!built) return;
  for (auto& [joint, constraint] : joints) {
    world.removeConstraint(constraint.get());
    if (keepState) {
      // Bullet disables a constraint when it breaks. Keeping that fact stops the next Build from
      // mending the joint.
      joint->wasBroken = !constraint->isEnabled();
      joint->native = nullptr;
    }
  }
  joints.clear();
  for (auto& [rb, entry] : bodies) {
    if (keepState) {
      rb->cachedVelocity = ToGlm(entry->body->getLinearVelocity());
      rb->cachedAngularVelocity = ToGlm(entry->body->getAngularVelocity());
      rb->native = nullptr;
    }
    world.removeRigidBody(entry->body.get());
  }
  for (auto& [c, entry] : colliders) {
    if (entry->object) world.removeCollisionObject(entry->object.get());
    if (keepState) c->attached = nullptr;
  }
  bodies.clear();
  colliders.clear();
  worldAnchor.reset();
  if (keepState) {
    // Pairs of colliders that are gone end without an exit call.
    auto& live = LiveList<Collider>::All();
    auto gone = [&](const std::pair<Collider*, Collider*>& p) {
      return std::find(live.begin(), live.end(), p.first) == live.end() ||
             std::find(live.begin(), live.end(), p.second) == live.end();
    };
    // The remaining pairs are kept, so a rebuild while two colliders overlap does not send a
    // second enter call.
    std::erase_if(triggerPairs, gone);
    std::erase_if(touchPairs, gone);
  } else {
    triggerPairs.clear();
    touchPairs.clear();
  }
  built = false;
}

// Creates Bullet objects for every live component, and does nothing if they exist. The order is
// needed: body entries, then colliders that attach to them, then the Bullet bodies made from those
// colliders, and finally joints, which need finished bodies.
void PhysicsSystem::Impl::Build() {
  if (built) return;
  built = true;
  // Bodies first, so that colliders can find theirs.
  for (Rigidbody* rb : LiveList<Rigidbody>::All()) {
    auto entry = std::make_unique<BodyEntry>();
    entry->rb = rb;
    // The entry sits on the heap, so this address stays valid when the pointer moves into the map.
    entry->tag.body = entry.get();
    entry->tag.layer = rb->gameObject().layer();
    entry->tag.isKinematic = rb->isKinematic;
    entry->kinematic = rb->isKinematic;
    bodies[rb] = std::move(entry);
  }
  for (Collider* c : LiveList<Collider>::All()) {
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = c;
    Rigidbody* rb = OwningBody(*c);
    c->attached = rb;
    if (rb) entry->body = bodies[rb].get();
    std::string error;
    // A trigger gets its own object even under a body, so it is not held to the shape limits of a
    // body part.
    if (!BuildShape(*c, c->transform().LossyScale(), entry->body && !c->isTrigger, entry->shape, error)) {
      Log::Error("physics: " + error);
      c->attached = nullptr;
      // A collider that fails is logged and left out, while the rest of the world is still built.
      continue;
    }
    entry->tag.collider = c;
    entry->tag.body = entry->body;
    entry->tag.layer = c->gameObject().layer();
    entry->tag.isTrigger = c->isTrigger;
    entry->tag.isStatic = !entry->body;
    entry->tag.isKinematic = entry->body && entry->body->kinematic;
    // Solid colliders of a body become children of its compound shape. Triggers, and colliders
    // without a body, each get a collision object of their own.
    if (entry->body && !c->isTrigger) {
      entry->body->children.push_back(c);
    } else {
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(entry->shape.shape.get());
      object->setUserPointer(&entry->tag);
      // A trigger under a body is moved by PushPoses along with its transform, hence kinematic
      // rather than static.
      int flags = entry->body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
      if (c->isTrigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Bullet skips pairs in which neither side is active. Keeping the trigger awake means a
        // body that falls asleep inside it still counts as overlapping.
        object->forceActivationState(DISABLE_DEACTIVATION);
      }
      object->setCollisionFlags(flags);
      const PhysicMaterial m = c->material ? *c->material : PhysicMaterial{};
      object->setFriction(m.dynamicFriction);
      object->setRestitution(m.bounciness);
      const glm::vec3 p = c->transform().Position();
      const glm::quat q = c->transform().Rotation();
      // The offset is in the object's axes, so it is turned by the object's rotation before being
      // added.
      object->setWorldTransform(MakeBt(p + q * entry->shape.offset, q * entry->shape.rotation));
      entry->lastPos = p;
      entry->lastRot = q;
      entry->object = std::move(object);
    }
    colliders[c] = std::move(entry);
  }
  for (auto& [rb, entry] : bodies) {
    Transform& t = rb->transform();
    const glm::vec3 pos = t.Position();
    const glm::quat rot = t.Rotation();
    const glm::vec3 scale = t.LossyScale();
    // Centre of mass: as set, else the volume-weighted centre of the shapes.
    glm::vec3 com(0.0f);
    if (rb->centerOfMassSet || rb->centerOfMass != glm::vec3(0.0f)) {
      com = Scaled(rb->centerOfMass, scale);
    } else {
      float total = 0.0f;
      for (Collider* c : entry->children) {
        ColliderEntry& ce = *colliders[c];
        btVector3 lo, hi;
        ce.shape.shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        // The bounding box stands in for the real volume. The lower limit gives flat shapes some
        // weight and keeps the total above zero. Boxes of volume 1 at x 0 and volume 3 at x 4 put
        // the centre at x 3.
        const float volume = std::max(size.x() * size.y() * size.z(), 1e-6f);
        const glm::vec3 worldCentre =
            c->transform().Position() + c->transform().Rotation() * (ce.shape.offset + ToGlm((lo + hi) * 0.5f));
        com += glm::inverse(rot) * (worldCentre - pos) * volume;
        total += volume;
      }
      if (total > 0.0f) com /= total;
    }
    // PushPoses and PullTransforms use this same value to convert between the transform's origin
    // and Bullet's.
    rb->comUsed = com;
    // Bullet turns a body about its origin, so the body is placed at the centre of mass and the
    // child shapes are shifted the other way. With the centre at z 1, a child at z 3 is added at z
    // 2.
    const glm::vec3 comWorld = pos + rot * com;
    const glm::quat invRot = glm::inverse(rot);
    entry->compound = std::make_unique<btCompoundShape>();
    for (Collider* c : entry->children) {
      ColliderEntry& ce = *colliders[c];
      ce.childIndex = entry->compound->getNumChildShapes();
      const glm::vec3 cp = c->transform().Position() + c->transform().Rotation() * ce.shape.offset;
      const glm::quat cq = c->transform().Rotation() * ce.shape.rotation;
      entry->compound->addChildShape(MakeBt(invRot * (cp - comWorld), invRot * cq), ce.shape.shape.get());
    }
    // Bullet treats mass 0 as immovable, which suits a kinematic body; a dynamic one is kept above
    // zero so that it does not turn static.
    entry->mass = rb->isKinematic ? 0.0f : std::max(rb->mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (entry->compound->getNumChildShapes() > 0)
      entry->compound->calculateLocalInertia(1.0f, inertia);
    else
      inertia = btVector3(0.4f, 0.4f, 0.4f);  // no shape: a small sphere's
    // Stored for a mass of 1, so that PushBodyState can apply a new mass by multiplying: 0.4
    // becomes 4 at mass 10.
    entry->inertiaUnit = ToGlm(inertia);
    btCollisionShape* shape = entry->compound.get();
    if (entry->children.empty()) {
      entry->empty = std::make_unique<btEmptyShape>();
      shape = entry->empty.get();
    }
    btRigidBody::btRigidBodyConstructionInfo info(entry->mass, nullptr, shape, inertia * entry->mass);
    info.m_startWorldTransform = MakeBt(comWorld, rot);
    info.m_linearDamping = 0.0f;  // drag is ours, see Rigidbody
    info.m_angularDamping = 0.0f;
    Collider* first = entry->children.empty() ? nullptr : entry->children.front();
    // A compound has one friction and one restitution, so the first child's material speaks for
    // the whole body.
    const PhysicMaterial m = first && first->material ? *first->material : PhysicMaterial{};
    info.m_friction = m.dynamicFriction;
    info.m_restitution = m.bounciness;
    entry->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *entry->body;
    body.setUserPointer(&entry->tag);
    // Sleep only when really still (Bullet's defaults, 0.8 m/s and 1 rad/s,
    // put a rocking truck to sleep mid-swing).
    body.setSleepingThresholds(0.02f, 0.02f);
    if (rb->isKinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setActivationState(DISABLE_DEACTIVATION);
    } else {
      // Saved by the last TearDown, so a rebuild does not stop a moving body.
      body.setLinearVelocity(ToBt(rb->cachedVelocity));
      body.setAngularVelocity(ToBt(rb->cachedAngularVelocity));
    }
    world.addRigidBody(&body);
    entry->useGravity = !rb->useGravity;  // forces the first PushBodyState to set it
    // Marks the freeze flags as not yet applied, so the first PushBodyState sets the factors.
    entry->constraints = -1;
    entry->lastPos = pos;
    entry->lastRot = rot;
    rb->native = &body;
  }
  for (auto& [c, entry] : colliders)
    if (entry->object) world.addCollisionObject(entry->object.get());
  // Joints.
  for (ConfigurableJoint* j : LiveList<ConfigurableJoint>::All()) {
    auto it =
        std::find_if(bodies.begin(), bodies.end(), [&](auto& b) { return &b.first->gameObject() == &j->gameObject(); });
    if (it == bodies.end()) {
      Log::Error("physics: ConfigurableJoint on \"" + j->gameObject().Path() +
                 "\" needs a Rigidbody on the same object");
      continue;
    }
    BodyEntry* other = nullptr;
    if (j->connectedBody) {
      auto ot = bodies.find(j->connectedBody);
      if (ot == bodies.end()) {
        Log::Error("physics: ConfigurableJoint on \"" + j->gameObject().Path() + "\": connectedBody is not active");
        continue;
      }
      other = ot->second.get();
    }
    if (!other && !worldAnchor) {
      btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, nullptr);
      // One body of mass 0 serves all joints without a connectedBody. It is never added to the
      // world.
      worldAnchor = std::make_unique<btRigidBody>(info);
    }
    std::unique_ptr<btTypedConstraint> constraint = MakeJoint(*j, *it->second, other, worldAnchor.get());
    if (!constraint) continue;
    if (j->wasBroken) constraint->setEnabled(false);
    // The true turns off collisions between the two joined bodies.
    world.addConstraint(constraint.get(), true);
    j->native = constraint.get();
    joints[j] = std::move(constraint);
  }
}

// Copies transforms that changed since the last exchange into Bullet, and returns whether there
// were any. The comparison is exact, so each place that writes a pose must also store lastPos and
// lastRot.
bool PhysicsSystem::Impl::PushPoses() {
  bool any = false;
  for (auto& [rb, entry] : bodies) {
    if (rb->isKinematic != entry->kinematic) continue;  // rebuilt before the next step
    btRigidBody& body = *entry->body;
    Transform& t = rb->transform();
    const glm::vec3 pos = t.Position();
    const glm::quat rot = t.Rotation();
    const bool moved = glm::any(glm::notEqual(pos, entry->lastPos)) || rot != entry->lastRot;
    if (!moved) continue;
    const btTransform pose = MakeBt(pos + rot * rb->comUsed, rot);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    // A sleeping body moved into the air would otherwise hang there.
    if (!entry->kinematic) body.activate(true);
    entry->lastPos = pos;
    entry->lastRot = rot;
    any = true;
  }
  for (auto& [c, entry] : colliders) {
    if (!entry->object) continue;
    Transform& t = c->transform();
    const glm::vec3 pos = t.Position();
    const glm::quat rot = t.Rotation();
    if (glm::any(glm::notEqual(pos, entry->lastPos)) || rot != entry->lastRot) {
      entry->object->setWorldTransform(MakeBt(pos + rot * entry->shape.offset, rot * entry->shape.rotation));
      entry->lastPos = pos;
      entry->lastRot = rot;
      any = true;
    }
  }
  return any;
}

// Brings each dynamic body's settings and queued forces up to date before the solver runs. Mass,
// gravity and freeze flags are compared with the values last applied, so Bullet is told only about
// changes.
void PhysicsSystem::Impl::PushBodyState() {
  const float dt = PhysicsSystem::kStep;
  for (auto& [rb, entry] : bodies) {
    if (entry->kinematic || rb->isKinematic) continue;
    btRigidBody& body = *entry->body;
    const float mass = std::max(rb->mass, 1e-4f);
    if (mass != entry->mass) {
      entry->mass = mass;
      body.setMassProps(mass, ToBt(entry->inertiaUnit * mass));
      body.updateInertiaTensor();
    }
    if (rb->useGravity != entry->useGravity) {
      entry->useGravity = rb->useGravity;
      if (rb->useGravity) {
        // The flag decides whether a change of world gravity reaches this body, and setGravity
        // sets what acts on it now, so both are changed together.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world.getGravity());
      } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
      }
    }
    if (rb->constraints != entry->constraints) {
      entry->constraints = rb->constraints;
      const int c = rb->constraints;
      body.setLinearFactor(btVector3(c & FreezePositionX ? 0.0f : 1.0f, c & FreezePositionY ? 0.0f : 1.0f,
                                     c & FreezePositionZ ? 0.0f : 1.0f));
      body.setAngularFactor(btVector3(c & FreezeRotationX ? 0.0f : 1.0f, c & FreezeRotationY ? 0.0f : 1.0f,
                                      c & FreezeRotationZ ? 0.0f : 1.0f));
    }
    if (body.isActive()) {
      // Dividing instead of subtracting means that even huge drag only slows the body and never
      // reverses it. When drag times dt is 0.1, 11 m/s becomes 10.
      body.setLinearVelocity(body.getLinearVelocity() / (1.0f + std::max(rb->drag, 0.0f) * dt));
      body.setAngularVelocity(body.getAngularVelocity() / (1.0f + std::max(rb->angularDrag, 0.0f) * dt));
    }
    // Tested first because applying even a zero force here would wake a sleeping body.
    if (rb->pendingForce != glm::vec3(0.0f) || rb->pendingTorque != glm::vec3(0.0f)) {
      body.applyCentralForce(ToBt(rb->pendingForce));
      body.applyTorque(ToBt(rb->pendingTorque));
      body.activate(true);
    }
    // Cleared so that a force queued once acts for one step.
    rb->pendingForce = glm::vec3(0.0f);
    rb->pendingTorque = glm::vec3(0.0f);
    entry->preStepVelocity = ToGlm(body.getLinearVelocity());
  }
}

// Copies the simulated poses to the transforms and refreshes the colliders' world bounds.
// Kinematic bodies are left out, because there the transform leads and Bullet follows.
void PhysicsSystem::Impl::PullTransforms() {
  for (auto& [rb, entry] : bodies) {
    if (entry->kinematic) continue;
    const btTransform& pose = entry->body->getWorldTransform();
    const glm::quat rot = ToGlm(pose.getRotation());
    // Undoes the shift made in PushPoses: Bullet's origin is the centre of mass, while the
    // transform wants the object's own.
    const glm::vec3 pos = ToGlm(pose.getOrigin()) - rot * rb->comUsed;
    Transform& t = rb->transform();
    t.SetPosition(pos);
    t.SetRotation(rot);
    // Read back what the transform holds, so that rounding in the parent
    // chain does not look like a move by game code next step.
    entry->lastPos = t.Position();
    entry->lastRot = t.Rotation();
  }
  for (auto& [c, entry] : colliders) {
    btVector3 lo, hi;
    if (entry->object)
      entry->object->getCollisionShape()->getAabb(entry->object->getWorldTransform(), lo, hi);
    else if (entry->body) {
      // A solid child has no object of its own, so its pose is the body's pose combined with its
      // place in the compound.
      btTransform child =
          entry->body->body->getWorldTransform() * entry->body->compound->getChildTransform(entry->childIndex);
      entry->shape.shape->getAabb(child, lo, hi);
    } else
      continue;
    c->cachedBounds.min = ToGlm(lo);
    c->cachedBounds.max = ToGlm(hi);
  }
}

void PhysicsSystem::FixedStep() {
  const auto start = std::chrono::steady_clock::now();
  Step();
  frameSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PhysicsSystem::Step() {
  Impl& s = *impl_;
  // A body switched between kinematic and dynamic: rebuild.
  for (auto& [rb, entry] : s.bodies)
    if (rb->isKinematic != entry->kinematic) {
      // This empties the map being walked, so the loop has to end here. One rebuild covers every
      // body that switched.
      s.TearDown(true);
      break;
    }
  s.Build();
  s.PushPoses();
  s.PushBodyState();
  // Wheels act on bodies whose pose and settings are already current, and before the solver so
  // that their effect is part of this step.
  for (WheelCollider* w : LiveList<WheelCollider>::All()) w->Simulate(kStep);
  // With 0 sub-steps Bullet advances once by exactly kStep and does not gather or interpolate
  // time.
  s.world.stepSimulation(kStep, 0, kStep);
  s.PullTransforms();
  // Last, because callbacks should see the new transforms and may tear down the world that the
  // earlier calls use.
  s.DispatchContacts();
}

}  // namespace dm
