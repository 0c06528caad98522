/*
 * Keeps one shared list of tweens and advances the live ones each frame from a runner component on
 * its own object. AddTween puts a state on the list and makes sure that the runner and a link on
 * the target exist. Tick then steps the states, and a step turns elapsed time into an eased
 * progress for the tween's apply function. Ending a tween only marks it dead; the entry is erased
 * at the end of the tick, or sooner when no tick is running. The registry has no lock, so all
 * calls belong on one thread.
 */
#include "packages/tween/tween_runner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace dm::tween {

namespace {

constexpr float kEndTolerance = 1e-5f;  // seconds; see tween.h

// While ticking is true, Tick walks the list by index, so other code may append or mark entries
// dead but must not erase.
struct Registry {
  std::vector<std::shared_ptr<TweenState>> tweens;
  GameObject* runnerObject = nullptr;
  bool ticking = false;
};

Registry& Reg() {
  static Registry r;
  return r;
}

// Lives on each object that has tweens. Its destructor runs when the
// object's memory goes (after it was destroyed), so the tweens drop the
// object before its pointer could dangle.
class TweenLink : public Component {
  DM_COMPONENT(TweenLink)
 public:
  GameObject* owner = nullptr;
  ~TweenLink() override {
    for (auto& t : Reg().tweens)
      if (t->object == owner) t->dead = true;
    // Erasing during a tick would shift the entries under Tick's index. The marks are enough then,
    // because Tick erases the dead ones at its end.
    if (!Reg().ticking) std::erase_if(Reg().tweens, [](const std::shared_ptr<TweenState>& t) { return t->dead; });
  }
};

void Tick(float scaledDelta, float unscaledDelta);

// Steps every tween in its Update.
class TweenRunner : public Component {
  DM_COMPONENT(TweenRunner)
 public:
  ~TweenRunner() override {
    // By the time this runs, EnsureRunner may already have registered a replacement, whose pointer
    // must stay.
    if (Reg().runnerObject == owner) Reg().runnerObject = nullptr;
  }
  void Update() override { Tick(Time::DeltaTime(), Time::UnscaledDeltaTime()); }
  GameObject* owner = nullptr;
};

// The component pointer is only compared by address until it is found in the object's list, so a
// stale one is not dereferenced. A null component lives as long as its object.
bool Alive(const GameObject* object, const Component* component) {
  if (!object || object->IsDestroyed()) return false;
  if (!component) return true;
  // A component destroyed on its own has left its object's list.
  for (const auto& c : object->components())
    if (c.get() == component) return !c->IsDestroyed();
  return false;
}

bool TargetAlive(const TweenState& t) { return !t.dead && Alive(t.object, t.component); }

// Logs a failing callback and goes on, so one bad tween does not stop the others in the same tick.
// An empty function is skipped.
void Guard(const char* what, const std::function<void()>& f) {
  if (!f) return;
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string("A tween ") + what + " failed: " + e.what());
  }
}

// A yoyo with an even loop count ends where it began: 2 loops go 0 to 1 to 0, while 3 loops end at
// 1.
float FinalProgress(const TweenState& t) {
  const bool endsBackwards = t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0;
  return endsBackwards ? 0.0f : 1.0f;
}

// An odd loopsDone means a backward loop. At linear 0.25 it evaluates the ease at 0.75, so the
// curve is retraced.
void ApplyAt(TweenState& t, float linear) {
  const bool backwards = t.loopType == LoopType::Yoyo && t.loopsDone % 2 == 1;
  const float p = Evaluate(t.ease, backwards ? 1.0f - linear : linear);
  Guard("update", [&] { t.apply(p); });
}

void Step(TweenState& t, float scaledDelta, float unscaledDelta) {
  float dt = t.unscaled ? unscaledDelta : scaledDelta;
  if (!t.started) {
    t.delayLeft -= dt;
    if (t.delayLeft > kEndTolerance) return;
    // Time past the delay counts for the first loop: 0.1 s left and a step of 0.25 s leave 0.15 s
    // to play.
    dt = std::max(-t.delayLeft, 0.0f);
    t.started = true;
    // The start value is read only now, so changes made to the target during the delay are
    // respected.
    Guard("start", t.capture);
  }
  t.time += dt;
  // One long frame can pass several loops: with duration 1, time 2.5 and 5 loops, two are counted
  // and the third shows progress 0.5. The dead test matters because the start callback may have
  // killed the tween.
  while (!t.dead) {
    if (t.duration > 0.0f && t.time < t.duration - kEndTolerance) {
      ApplyAt(t, t.time / t.duration);
      return;
    }
    ++t.loopsDone;
    if ((t.loops >= 0 && t.loopsDone >= t.loops) || t.duration <= 0.0f) {
      if (t.loops < 0) {  // an endless tween of no length: show its end, go on
        ApplyAt(t, 1.0f);
        return;
      }
      Finish(t, true);
      return;
    }
    // The end tolerance lets a loop finish slightly early, which would leave a tiny negative time
    // without the max.
    t.time = std::max(t.time - t.duration, 0.0f);
  }
}

void Tick(float scaledDelta, float unscaledDelta) {
  Registry& r = Reg();
  r.ticking = true;
  // Tweens added by callbacks during this tick start stepping next frame.
  const size_t count = r.tweens.size();
  for (size_t i = 0; i < count; ++i) {
    // The copied pointer also keeps the state alive if the list reallocates during the step.
    std::shared_ptr<TweenState> t = r.tweens[i];  // a callback may grow the list
    if (t->dead) continue;
    if (!TargetAlive(*t)) {
      t->dead = true;
      continue;
    }
    Step(*t, scaledDelta, unscaledDelta);
  }
  r.ticking = false;
  std::erase_if(r.tweens, [](const std::shared_ptr<TweenState>& t) { return t->dead; });
}

// The runner object is kept across scene loads, and a new one is made if it was destroyed.
void EnsureRunner() {
  Registry& r = Reg();
  if (r.runnerObject && !r.runnerObject->IsDestroyed()) return;
  World& world = World::Current();
  GameObject& go = world.CreateObject("[Tweens]");
  world.KeepAcrossLoads(go);
  go.AddComponent<TweenRunner>().owner = &go;
  r.runnerObject = &go;
}

}  // namespace

// The returned state is the one on the list, so what the caller sets on it counts from the next
// step. A negative duration becomes 0, which finishes on the first step after the delay unless the
// loops are endless.
std::shared_ptr<TweenState> AddTween(GameObject& object, Component* component, float duration) {
  EnsureRunner();
  bool linked = false;
  for (const auto& c : object.components())
    if (auto* link = dynamic_cast<TweenLink*>(c.get()); link && !link->IsDestroyed()) linked = true;
  if (!linked) object.AddComponent<TweenLink>().owner = &object;
  auto t = std::make_shared<TweenState>();
  t->object = &object;
  t->component = component;
  t->duration = std::max(duration, 0.0f);
  Reg().tweens.push_back(t);
  return t;
}

void Finish(TweenState& t, bool complete) {
  if (t.dead) return;
  // Marked before the callbacks run, so a callback that kills this same tween returns at once and
  // does not complete it twice.
  t.dead = true;
  if (!complete || !Alive(t.object, t.component)) return;
  // A tween completed during its delay has not read its start value yet, and apply may need it.
  if (!t.started) Guard("start", t.capture);
  const float p = FinalProgress(t);
  const float eased = Evaluate(t.ease, p);
  Guard("update", [&] { t.apply(eased); });
  Guard("completion callback", t.onComplete);
}

// The kill and count functions of tween.h.
namespace {
// Counts the tweens ended here, not those that a callback killed earlier in the loop. Tweens added
// by callbacks are missing from the copy and so survive.
int KillWhere(const std::function<bool(const TweenState&)>& match, bool complete) {
  int n = 0;
  // Copy: a completion callback may add or kill tweens.
  const std::vector<std::shared_ptr<TweenState>> all = Reg().tweens;
  for (const auto& t : all)
    if (!t->dead && match(*t)) {
      Finish(*t, complete);
      ++n;
    }
  if (!Reg().ticking) std::erase_if(Reg().tweens, [](const std::shared_ptr<TweenState>& t) { return t->dead; });
  return n;
}
}  // namespace

int KillTweens(GameObject& object, bool complete) {
  return KillWhere([&](const TweenState& t) { return t.object == &object; }, complete);
}
int KillTweens(Component& component, bool complete) {
  return KillWhere([&](const TweenState& t) { return t.component == &component; }, complete);
}
// Matches only tweens without a component; those on components of the same object go on, unlike in
// the GameObject overload.
int KillTweens(Transform& transform, bool complete) {
  return KillWhere([&](const TweenState& t) { return t.object == &transform.gameObject() && !t.component; }, complete);
}
void KillAllTweens() {
  KillWhere([](const TweenState&) { return true; }, false);
}

// Dead entries can stay listed until the tick ends, so the list's size would count too many.
int ActiveTweenCount() {
  int n = 0;
  for (const auto& t : Reg().tweens)
    if (!t->dead) ++n;
  return n;
}

int TweenCount(const GameObject& object) {
  int n = 0;
  for (const auto& t : Reg().tweens)
    if (!t->dead && t->object == &object) ++n;
  return n;
}

}  // namespace dm::tween
