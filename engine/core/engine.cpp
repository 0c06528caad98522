/*
 * Drives the game frame by frame and makes the newest Engine the one Current() returns. Frame
 * advances the clock first, then runs the World's phases with the systems called between them. A
 * scene request made meanwhile is only stored; the end of Frame passes it to LoadSceneNow.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace dm {

namespace {
Engine* gEngine = nullptr;
}

Engine::Engine() : previous_(gEngine) {
  gEngine = this;
  world_ = std::make_unique<World>();
}

// The World goes first, while gEngine still points here, so its teardown can reach this engine.
// Engines must be destroyed in reverse order of creation for previous_ to be right.
Engine::~Engine() {
  world_.reset();
  gEngine = previous_;
}

Engine& Engine::Current() { return *gEngine; }
bool Engine::HasCurrent() { return gEngine != nullptr; }

void Engine::AddSystem(EngineSystem& system) { systems_.push_back(&system); }

void Engine::RemoveSystem(EngineSystem& system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

void Engine::RequestQuit(int exitCode) {
  if (!quit_) exitCode_ = exitCode;
  quit_ = true;
}

void Engine::Frame(double realNow) {
  TimeState& t = time_;
  const double realDelta = std::max(0.0, realNow - t.realtimeSinceStartup);
  // The real clock takes the whole gap, game time only the clamped part: a 2 s stall adds 2 here
  // but about 0.333 to unscaledTime.
  t.realtimeSinceStartup = std::max(realNow, t.realtimeSinceStartup);
  const double frameDelta = std::min(realDelta, static_cast<double>(t.maximumDeltaTime));
  t.unscaledDeltaTime = static_cast<float>(frameDelta);
  t.unscaledTime += frameDelta;
  const double scaledDelta = frameDelta * static_cast<double>(t.timeScale);
  t.deltaTime = static_cast<float>(scaledDelta);
  t.time += scaledDelta;
  ++t.frameCount;

  World& w = *world_;
  for (EngineSystem* s : systems_) s->BeginFrame();
  w.RunPendingStarts();

  // Fixed steps catch up with scaled time; a time scale of 0 runs none.
  fixedAccumulator_ += scaledDelta;
  const double step = static_cast<double>(t.fixedDeltaTime);
  // With the defaults this is ceil(0.333 / 0.02) + 1 = 18, out of reach at time scale 1; at scale
  // 2 a 0.333 s frame would need 33.
  const int maxSteps = static_cast<int>(std::ceil(static_cast<double>(t.maximumDeltaTime) / step)) + 1;
  int steps = 0;
  // The tolerance lets a step run when rounding leaves the sum a hair short.
  while (fixedAccumulator_ + 1e-9 >= step && steps < maxSteps) {
    fixedAccumulator_ -= step;
    t.fixedTime += step;
    t.inFixedStep = true;
    w.RunFixedUpdate();
    for (EngineSystem* s : systems_) s->FixedStep();
    t.inFixedStep = false;
    ++steps;
  }
  if (steps == maxSteps) fixedAccumulator_ = 0.0;  // a long stall is not caught up

  w.RunPendingStarts();
  w.RunUpdate();
  w.RunScheduledCalls();
  w.ResumeSequences();
  w.RunLateUpdate();
  for (EngineSystem* s : systems_) s->Render();
  w.ResumeEndOfFrame();
  w.FlushDestroys();
  for (EngineSystem* s : systems_) s->EndFrame();

  if (hasPendingScene_) {
    // Flag and name are taken before loading, so a request made during the load stays pending for
    // the next frame.
    hasPendingScene_ = false;
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    if (!LoadSceneNow(name)) RequestQuit(1);
  }
}

bool Engine::LoadSceneNow(const std::string& name) {
  world_->ClearScene();
  activeScene_ = name;
  Trace::Emit("scene", {{"name", name}});
  std::string error;
  if (!sceneLoader_) {
    Log::Error("Cannot load scene \"" + name + "\": no scene loader installed");
    return false;
  }
  if (!sceneLoader_(name, error)) {
    Log::Error("Cannot load scene \"" + name + "\": " + error);
    return false;
  }
  for (EngineSystem* s : systems_) s->OnSceneLoaded(name);
  return true;
}

void SceneManager::LoadScene(const std::string& name) { Engine::Current().RequestSceneLoad(name); }
const std::string& SceneManager::ActiveSceneName() { return Engine::Current().ActiveSceneName(); }

}  // namespace dm
