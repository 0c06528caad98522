#pragma once
// The physics world as an engine system. Each FixedStep it
//   1. rebuilds the Bullet objects when physics components came or went,
//   2. pushes kinematic and moved transforms, forces and drag into Bullet,
//      and runs every WheelCollider,
//   3. steps the world once by exactly 0.02 s (no substeps),
//   4. writes dynamic bodies back into their Transforms,
//   5. calls OnTriggerEnter / Stay / Exit and OnCollisionEnter on every
//      component of both objects (and of the body's object, for a collider
//      on a child of its Rigidbody).
// One PhysicsSystem is current at a time (the last one made).
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace dm {

class Collider;
class Rigidbody;
class ConfigurableJoint;
struct RaycastHit;

class PhysicsSystem : public EngineSystem {
 public:
  static constexpr float kStep = 0.02f;

  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  static PhysicsSystem* Current();

  void FixedStep() override;
  // Seconds the physics steps of the last frame took, for the developer overlay.
  double lastFrameSeconds() const { return lastFrameSeconds_; }
  void BeginFrame() override {
    lastFrameSeconds_ = frameSeconds_;
    frameSeconds_ = 0.0;
  }
  // One step of kStep seconds.
  void Step();

  // Components call these as they come and go; the Bullet objects are
  // dropped at once and rebuilt before the next step or query.
  void Invalidate();
  // Pushes transforms (and a pending rebuild) into Bullet now.
  void SyncTransforms();

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  PhysicsSystem* previous_ = nullptr;
  double frameSeconds_ = 0.0, lastFrameSeconds_ = 0.0;
};

}  // namespace dm
