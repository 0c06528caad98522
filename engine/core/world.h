#pragma once
// The live objects of the running game and the per-frame dispatch over their
// components: the loaded scene plus the objects kept across scene loads.
// The frame loop (Engine) drives it; see docs/frame-and-lifecycle.md.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/sequence.h"

namespace dm {

struct SequenceRun {
  std::string name;
  Component* owner = nullptr;
  Sequence::Handle root;
  Sequence::Handle current;  // innermost running sequence
  WaitKind wait = WaitKind::None;
  double wakeAt = 0.0;     // scaled or real time, by wait kind
  int64_t readyFrame = 0;  // NextFrame/Until: not before this frame
  std::function<bool()> condition;
  bool running = false;  // inside resume right now
  bool finished = false;
  bool stopRequested = false;
};

struct ScheduledCall {
  std::string name;
  Component* owner = nullptr;
  double at = 0.0;   // scaled time
  float repeat = 0;  // > 0: repeats
  std::function<void()> call;
  bool cancelled = false;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static bool HasCurrent();

  // A new active root object. Components added to it wake at once.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Creates a whole hierarchy before any component wakes (the scene and
  // prefab loaders use this); WakeHierarchy then runs Awake and OnEnable.
  GameObject& CreateDormant(std::string name, Transform* parent = nullptr);
  void WakeHierarchy(GameObject& root);

  // End of the frame: the object, its children and their components go.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Now: OnDisable and OnDestroy run before this returns.
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);
  void KeepAcrossLoads(GameObject& object);

  // Look-ups over live objects, in creation order.
  GameObject* FindObject(std::string_view name) const;  // active only
  GameObject* FindWithTag(std::string_view tag) const;  // active only
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  // A path of names from a root: "Canvas/LoadingPanel/Text" (inactive included).
  GameObject* FindByPath(std::string_view path) const;
  // The first active and enabled component of that type.
  template <class T>
  T* FindFirst() const {
    for (Component* c : components_)
      if (c && c->isActiveAndEnabled())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c && !c->IsDestroyed() && (includeInactive || c->isActiveAndEnabled()))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  Component* FindFirst(std::string_view typeName) const;
  std::vector<GameObject*> Roots() const;
  size_t ObjectCount() const { return objects_.size(); }

  // Frame phases, called by the Engine in order.
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunScheduledCalls();
  void ResumeSequences();
  void RunLateUpdate();
  void ResumeEndOfFrame();
  void FlushDestroys();
  // Scene change: destroys every object not kept across loads, now.
  void ClearScene();

  // Sequences and scheduled calls (Component forwards here).
  bool StartSequence(Component& owner, std::string name, Sequence sequence);
  void StopSequence(const Component& owner, std::string_view name);
  void StopAllSequences(const Component& owner);
  bool IsSequenceRunning(const Component& owner, std::string_view name) const;
  size_t RunningSequenceCount() const;
  void Schedule(ScheduledCall call);
  void CancelScheduled(const Component& owner, std::string_view name, bool all);
  bool IsScheduled(const Component& owner, std::string_view name) const;

  // Lifecycle plumbing used by GameObject and Component.
  void OnComponentAttached(Component& component);
  void UpdateLiveState(Component& component);

 private:
  void Resume(SequenceRun& run);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void CompactLists();
  template <class F>
  void Dispatch(F&& call);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order; null where destroyed
  std::vector<Component*> pendingStart_;
  std::vector<std::unique_ptr<SequenceRun>> sequences_;
  std::vector<ScheduledCall> scheduled_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;  // gone, freed at the end of the frame
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<Component*> startScratch_;
  std::vector<SequenceRun*> resumeScratch_;
  bool listsDirty_ = false;
  World* previous_ = nullptr;
};

}  // namespace dm
