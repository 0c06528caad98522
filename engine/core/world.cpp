/*
 * Owns the running scene's objects and takes their components through waking, starting, the
 * per-frame callbacks, sequences, scheduled calls and destruction. UpdateLiveState brings a
 * component in line with its own and its object's state; going live puts it in pendingStart_, and
 * the frame phases skip it until RunPendingStarts has called Start. Game code can create, stop or
 * destroy things in the middle of these loops, so components are nulled in their list, sequences
 * and scheduled calls are flagged, and destroyed objects wait in the graveyards. FlushDestroys
 * runs the queued destroys, frees the graveyards and compacts the component list.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace dm {

namespace {
World* gCurrentWorld = nullptr;

// Delays are 32-bit floats (0.1f is 0.1000000015): a wait is due when
// within 10 microseconds of its time, so it ends on the frame it names.
constexpr double kTimeSlack = 1e-5;

void ReportException(const Component* c, const char* where, const std::exception& e) {
  std::string text = std::string(where) + " of ";
  if (c) text += std::string(c->TypeName()) + " on \"" + c->gameObject().Path() + "\"";
  text += " failed: ";
  text += e.what();
  Log::Error(text);
}

// A call into game code: an error ends that call (and is logged), never the frame.
template <class F>
void Guarded(const Component* c, const char* where, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ReportException(c, where, e);
  }
}
}  // namespace

// Worlds nest like a stack: the newest is current, and previous_ is what the destructor puts back.
World::World() : previous_(gCurrentWorld) { gCurrentWorld = this; }

World::~World() {
  // Every object goes with its callbacks, so that services that keep a
  // pointer to themselves (singletons) let go of it.
  World* outer = gCurrentWorld;
  // Callbacks run by the teardown may ask for Current(), so it must be this world even if another
  // one was current.
  gCurrentWorld = this;
  for (auto& o : objects_) o->kept_ = false;
  ClearScene();
  for (auto& run : sequences_)
    if (run->root && !run->running) run->root.destroy();
  sequences_.clear();
  gCurrentWorld = outer == this ? previous_ : outer;
}

World& World::Current() { return *gCurrentWorld; }
bool World::HasCurrent() { return gCurrentWorld != nullptr; }

GameObject& World::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& go = *objects_.back();
  if (parent) {
    go.transform().SetParent(parent, false);
    go.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
  }
  return go;
}

GameObject& World::CreateDormant(std::string name, Transform* parent) {
  GameObject& go = CreateObject(std::move(name), parent);
  // UpdateLiveState returns early while this is set, so components can be attached without waking.
  go.dormant_ = true;
  return go;
}

void World::WakeHierarchy(GameObject& root) {
  // Wake every dormant object of the hierarchy first, then run the
  // callbacks, so that a component's Awake can see its whole hierarchy.
  std::vector<GameObject*> order;
  // Depth first, parents before children. Children are pushed in reverse so that the first is
  // popped first: a root R with children A and B, and X under A, gives R, A, X, B.
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    order.push_back(go);
    const auto& children = go->transform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (GameObject* go : order) go->dormant_ = false;
  for (GameObject* go : order) {
    if (go->destroyed_) continue;
    // By index, since an Awake may add components and reallocate the list.
    for (size_t i = 0; i < go->components_.size(); ++i) UpdateLiveState(*go->components_[i]);
  }
}

void World::OnComponentAttached(Component& c) {
  components_.push_back(&c);
  UpdateLiveState(c);
}

// Compares what the component should be with what it is and runs the callbacks for the difference,
// so calling it again with nothing changed runs none. Awake needs just an active object, even with
// the component disabled; OnEnable also needs the component enabled.
void World::UpdateLiveState(Component& c) {
  if (c.destroyRequested_ || !c.object_ || c.object_->dormant_) return;
  GameObject& go = *c.object_;
  if (go.activeInHierarchy_ && !c.awoken_) {
    c.awoken_ = true;
    Guarded(&c, "Awake", [&] { c.Awake(); });
    if (c.destroyRequested_) return;
  }
  const bool shouldLive = c.awoken_ && go.activeInHierarchy_ && c.enabled_ && !go.destroyed_;
  if (shouldLive && !c.live_) {
    c.live_ = true;
    Guarded(&c, "OnEnable", [&] { c.OnEnable(); });
    // OnEnable may have disabled the component again. Switching off and on before Start queues it
    // twice, which RunPendingStarts sorts out by started_.
    if (!c.started_ && c.live_) pendingStart_.push_back(&c);
  } else if (!shouldLive && c.live_) {
    c.live_ = false;
    StopAllSequences(c);
    Guarded(&c, "OnDisable", [&] { c.OnDisable(); });
  } else if (!go.activeInHierarchy_) {
    StopAllSequences(c);  // one started while the component was disabled
  }
}

// ---- destroy ----

void World::Destroy(GameObject& object) {
  if (object.destroyed_) return;
  // Hides the object from the look-ups by name and tag at once and prevents a second queue entry;
  // the callbacks wait for FlushDestroys.
  object.destroyed_ = true;
  destroyQueue_.push_back(&object);
}

void World::Destroy(Component& component) {
  if (component.destroyRequested_) return;
  componentDestroyQueue_.push_back(&component);
}

void World::DestroyImmediate(GameObject& object) { DestroyNow(object); }
void World::DestroyImmediate(Component& component) { DestroyComponentNow(component); }

void World::KeepAcrossLoads(GameObject& object) {
  // Only a root can be kept; a child is kept with its root.
  Transform* root = object.transform().Root();
  root->gameObject().kept_ = true;
}

void World::DestroyComponentNow(Component& c) {
  if (c.destroyRequested_) return;
  if (c.live_) {
    c.live_ = false;
    StopAllSequences(c);
    Guarded(&c, "OnDisable", [&] { c.OnDisable(); });
  }
  // Again, for sequences started by OnDisable or while the component was not live.
  StopAllSequences(c);
  CancelScheduled(c, {}, true);
  // From here on StartSequence refuses this component, so OnDestroy cannot leave a sequence of its
  // own behind.
  c.destroyRequested_ = true;
  if (c.awoken_) Guarded(&c, "OnDestroy", [&] { c.OnDestroy(); });
  // Nulled, not erased, so that the indexes of a running Dispatch stay valid; CompactLists drops
  // the nulls later.
  std::replace(components_.begin(), components_.end(), &c, static_cast<Component*>(nullptr));
  std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
  auto& list = c.object_->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &c) {
      // Kept allocated until FlushDestroys, as a caller up the stack may be running in this very
      // component.
      componentGraveyard_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  listsDirty_ = true;
}

void World::DestroyNow(GameObject& object) {
  if (object.gone_) return;
  object.gone_ = true;
  object.destroyed_ = true;
  // Children first, so that a parent's OnDestroy sees its children gone.
  const std::vector<Transform*> children = object.transform().Children();
  // Loops over a copy, because each child takes itself out of the parent's list as it goes.
  for (Transform* child : children) DestroyNow(child->gameObject());
  while (!object.components_.empty()) DestroyComponentNow(*object.components_.back());
  object.transform().DetachFromParent();
  for (auto it = objects_.begin(); it != objects_.end(); ++it)
    if (it->get() == &object) {
      graveyard_.push_back(std::move(*it));
      objects_.erase(it);
      break;
    }
  listsDirty_ = true;
}

void World::FlushDestroys() {
  // Destroys asked for during these destroys run in the same pass.
  for (size_t i = 0; i < componentDestroyQueue_.size(); ++i) DestroyComponentNow(*componentDestroyQueue_[i]);
  componentDestroyQueue_.clear();
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    GameObject* go = destroyQueue_[i];
    if (!go->gone_) DestroyNow(*go);
  }
  destroyQueue_.clear();
  // Coroutine frames of destroyed owners were stopped; any still running
  // (a sequence that destroyed its own object) finished by now.
  sequences_.erase(
      std::remove_if(sequences_.begin(), sequences_.end(), [](auto& r) { return r->finished && !r->running; }),
      sequences_.end());
  // Freed only now, after the callbacks and the sequence clean-up above, which may still use these
  // objects.
  graveyard_.clear();
  componentGraveyard_.clear();
  CompactLists();
}

void World::CompactLists() {
  if (!listsDirty_) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  listsDirty_ = false;
}

void World::ClearScene() {
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->transform().Parent() && !o->kept_) roots.push_back(o.get());
  for (GameObject* go : roots) DestroyNow(*go);
  destroyQueue_.clear();
  FlushDestroys();
}

// ---- look-ups ----

GameObject* World::FindObject(std::string_view name) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyed_ && o->name() == name) return o.get();
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyed_ && o->tag() == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyed_ && o->tag() == tag) out.push_back(o.get());
  return out;
}

// Roots may share a name, so when the rest of the path fails under one, the search goes on to the
// next.
GameObject* World::FindByPath(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (auto& o : objects_) {
    if (o->transform().Parent() || o->destroyed_ || o->name() != rootName) continue;
    if (slash == std::string_view::npos) return o.get();
    if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

Component* World::FindFirst(std::string_view typeName) const {
  for (Component* c : components_)
    if (c && c->isActiveAndEnabled() && c->TypeName() == typeName) return c;
  return nullptr;
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->transform().Parent()) out.push_back(o.get());
  return out;
}

// ---- frame phases ----

void World::RunPendingStarts() {
  // Starts may enable further components; those start in the same pass.
  while (!pendingStart_.empty()) {
    // Swapping leaves pendingStart_ free for components enabled by these Starts; they form the
    // next round of the outer loop.
    startScratch_.swap(pendingStart_);
    pendingStart_.clear();
    for (Component* c : startScratch_) {
      // Null means destroyed, started means queued twice, and not live means disabled since; the
      // last is queued again when next enabled.
      if (!c || c->started_ || !c->live_) continue;
      c->started_ = true;
      Guarded(c, "Start", [&] { c->Start(); });
    }
    startScratch_.clear();
  }
}

template <class F>
void World::Dispatch(F&& call) {
  const size_t n = components_.size();  // components added now wait for their Start
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // Tested at each component's turn, so one disabled or destroyed earlier in this phase gets no
    // call.
    if (c && c->live_ && c->started_) {
      try {
        call(c);
      } catch (const std::exception& e) {
        ReportException(c, "a frame callback", e);
      }
    }
  }
}

void World::RunFixedUpdate() {
  Dispatch([](Component* c) { c->FixedUpdate(); });
}
void World::RunUpdate() {
  Dispatch([](Component* c) { c->Update(); });
}
void World::RunLateUpdate() {
  Dispatch([](Component* c) { c->LateUpdate(); });
}

void World::RunScheduledCalls() {
  const double now = Time::CurrentTime() + kTimeSlack;
  const size_t n = scheduled_.size();
  for (size_t i = 0; i < n && i < scheduled_.size(); ++i) {
    if (scheduled_[i].cancelled || scheduled_[i].at > now) continue;
    // Copy out: the call may schedule more (reallocating the list).
    std::function<void()> call = scheduled_[i].call;
    Component* owner = scheduled_[i].owner;
    // Steps from the planned time, not from now, so repeats do not drift: due at 1.0 with repeat
    // 0.5 and run at 1.02, it is next due at 1.5. After a long frame it catches up by one call per
    // pass. A single call is flagged before it runs, so it can schedule itself again under the
    // same name.
    if (scheduled_[i].repeat > 0)
      scheduled_[i].at += static_cast<double>(scheduled_[i].repeat);
    else
      scheduled_[i].cancelled = true;
    Guarded(owner, "A scheduled call", [&] { call(); });
  }
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(), [](auto& s) { return s.cancelled; }),
                   scheduled_.end());
}

// Runs one step of a sequence, up to its next wait or its end. The old wait is cleared first so
// that only what this step asks for remains. A coroutine frame cannot be destroyed while it runs,
// so a stop asked for during the step is carried out after it returns.
void World::Resume(SequenceRun& run) {
  run.wait = WaitKind::None;
  run.condition = nullptr;
  run.running = true;
  try {
    run.current.resume();
  } catch (const std::exception& e) {
    ReportException(run.owner, ("Sequence " + run.name).c_str(), e);
    run.finished = true;
  }
  run.running = false;
  if (run.root.done()) run.finished = true;
  if ((run.finished || run.stopRequested) && run.root) {
    run.root.destroy();
    run.root = {};
    run.current = {};
    run.finished = true;
  }
}

void World::ResumeSequences() {
  const int64_t frame = Time::FrameCount();
  const double scaled = Time::CurrentTime() + kTimeSlack;
  const double real = Time::RealtimeSinceStartup() + kTimeSlack;
  // Picks first and resumes after, since a step may start sequences and reallocate sequences_.
  // Those have their first step in StartSequence and are not in this list.
  resumeScratch_.clear();
  for (auto& r : sequences_) {
    SequenceRun& run = *r;
    if (run.finished || frame < run.readyFrame) continue;
    bool ready = false;
    switch (run.wait) {
      case WaitKind::NextFrame:
        ready = true;
        break;
      case WaitKind::ScaledSeconds:
        ready = scaled >= run.wakeAt;
        break;
      case WaitKind::RealSeconds:
        ready = real >= run.wakeAt;
        break;
      case WaitKind::Until:
        ready = true;
        break;  // condition tested below, in order
      case WaitKind::EndOfFrame:
      case WaitKind::None:
        break;
    }
    if (ready) resumeScratch_.push_back(&run);
  }
  for (SequenceRun* run : resumeScratch_) {
    if (run->finished || run->running) continue;
    // Tested at the sequence's turn, so it sees what earlier sequences did this frame. A condition
    // that throws counts as false and is tried again in the next pass.
    if (run->wait == WaitKind::Until) {
      bool holds = false;
      Guarded(run->owner, "A wait condition", [&] { holds = run->condition && run->condition(); });
      if (!holds) continue;
    }
    Resume(*run);
  }
  sequences_.erase(
      std::remove_if(sequences_.begin(), sequences_.end(), [](auto& r) { return r->finished && !r->running; }),
      sequences_.end());
}

void World::ResumeEndOfFrame() {
  // Picked before any resumes, so a sequence that waits for the end of the frame again goes on in
  // the next pass, not in this one.
  resumeScratch_.clear();
  for (auto& r : sequences_)
    if (!r->finished && r->wait == WaitKind::EndOfFrame) resumeScratch_.push_back(r.get());
  for (SequenceRun* run : resumeScratch_)
    if (!run->finished && !run->running) Resume(*run);
}

// ---- sequences and scheduled calls ----

bool World::StartSequence(Component& owner, std::string name, Sequence sequence) {
  if (!sequence.Valid()) return false;
  // Awake may start sequences: the object need only be active.
  if (!owner.object_->activeInHierarchy() || owner.destroyRequested_) {
    Log::Warning("Sequence " + name + " not started: " + std::string(owner.TypeName()) + " on \"" +
                 owner.gameObject().Path() + "\" is inactive");
    return false;
  }
  auto run = std::make_unique<SequenceRun>();
  run->name = std::move(name);
  run->owner = &owner;
  run->root = sequence.Release();
  run->current = run->root;
  run->root.promise().run = run.get();
  // Refers to the heap object, so it holds even when the first step starts more sequences and
  // sequences_ grows.
  SequenceRun& ref = *run;
  sequences_.push_back(std::move(run));
  Resume(ref);  // the first step runs at once
  return true;
}

void World::StopSequence(const Component& owner, std::string_view name) {
  for (auto& r : sequences_) {
    if (r->owner != &owner || r->name != name || r->finished) continue;
    if (r->running) {
      r->stopRequested = true;  // ends at its next wait
    } else {
      // Suspended, so its frame can go at once. The entry stays, flagged, because a loop over
      // sequences_ or resumeScratch_ may still hold it.
      r->root.destroy();
      r->root = {};
      r->current = {};
      r->finished = true;
    }
  }
}

void World::StopAllSequences(const Component& owner) {
  for (auto& r : sequences_) {
    if (r->owner != &owner || r->finished) continue;
    if (r->running) {
      r->stopRequested = true;
    } else {
      r->root.destroy();
      r->root = {};
      r->current = {};
      r->finished = true;
    }
  }
}

bool World::IsSequenceRunning(const Component& owner, std::string_view name) const {
  for (auto& r : sequences_)
    if (r->owner == &owner && r->name == name && !r->finished && !r->stopRequested) return true;
  return false;
}

size_t World::RunningSequenceCount() const {
  size_t n = 0;
  for (auto& r : sequences_) n += (!r->finished && !r->stopRequested) ? 1 : 0;
  return n;
}

void World::Schedule(ScheduledCall call) { scheduled_.push_back(std::move(call)); }

void World::CancelScheduled(const Component& owner, std::string_view name, bool all) {
  // Flags only: this may be called from inside RunScheduledCalls, which goes by index and erases
  // afterwards.
  for (auto& s : scheduled_)
    if (s.owner == &owner && (all || s.name == name)) s.cancelled = true;
}

bool World::IsScheduled(const Component& owner, std::string_view name) const {
  for (auto& s : scheduled_)
    if (s.owner == &owner && !s.cancelled && s.name == name) return true;
  return false;
}

}  // namespace dm
