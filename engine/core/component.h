#pragma once
// The base of every behaviour on a scene object. The engine calls, in this
// order over a component's life (docs/frame-and-lifecycle.md has the whole
// contract):
//   Awake       once, when it first exists on an active object
//   OnEnable    each time it becomes active and enabled
//   Start       once, before its first Update (or FixedUpdate)
//   FixedUpdate each 0.02 s physics step; Update and LateUpdate each frame
//   OnDisable   each time it stops being active and enabled
//   OnDestroy   once, when it is destroyed (only if Awake ran)
// and the contact callbacks, from the physics step.
//
// Each concrete type names itself with DM_COMPONENT(Name) and registers its
// fields and handlers once, in `static void Register(TypeBuilder<Name>&)`.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/sequence.h"

namespace dm {

class GameObject;
class Transform;
class Collider;
class Collider2D;
struct Collision;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual std::string_view TypeName() const = 0;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  bool HasObject() const { return object_ != nullptr; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }
  bool IsDestroyed() const { return destroyRequested_; }

  // Lifecycle; see above.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Contacts, called during the physics step on both objects.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerStay2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  virtual void OnCollisionEnter(const Collision&) {}

  // Timed sequences. StartSequence runs the first step at once and returns
  // false when the component cannot run one (inactive or destroyed), in
  // which case the sequence is dropped unrun.
  bool StartSequence(std::string name, Sequence sequence);
  // Ends every running copy of that name.
  void StopSequence(std::string_view name);
  void StopAllSequences();
  bool IsSequenceRunning(std::string_view name) const;

  // Scheduled calls, by name, after a delay in scaled seconds (repeating
  // every `repeat` seconds when repeat > 0). Without a function the call is
  // the registered no-argument handler of that name.
  void Invoke(std::string name, float delay, std::function<void()> call);
  void Invoke(const std::string& name, float delay);
  void InvokeRepeating(std::string name, float delay, float repeat, std::function<void()> call);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // active and enabled, and Awake done: OnEnable has run
  bool destroyRequested_ = false;
};

// Inside a component class: names the type for the registry and for look-ups.
#define DM_COMPONENT(Name)                                         \
 public:                                                           \
  static constexpr std::string_view kTypeName = #Name;             \
  std::string_view TypeName() const override { return kTypeName; } \
                                                                   \
 private:

}  // namespace dm
