#pragma once
// The frame loop. One Engine runs at a time; it owns the World and the clock
// and calls the plugged-in systems (input, physics, renderer, audio, prefs,
// scripts) at their place in the frame:
//
//   BeginFrame (input)  -> Start of new components
//   fixed steps: FixedUpdate, then FixedStep (physics and contact callbacks)
//   Start of components added meanwhile -> Update -> scheduled calls ->
//   timed sequences resume -> LateUpdate -> Render -> end-of-frame waits ->
//   deferred destroys -> EndFrame (prefs flush) -> scene load, if one was asked
//
// docs/frame-and-lifecycle.md is the full contract.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace dm {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}
  virtual void FixedStep() {}
  virtual void Render() {}
  virtual void EndFrame() {}
  virtual void OnSceneLoaded(const std::string& /*name*/) {}
};

// Loads the named scene into the (cleared) world; false with a message when
// the scene cannot be read. Installed by the data layer.
using SceneLoader = std::function<bool(const std::string& name, std::string& error)>;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  World& world() { return *world_; }
  TimeState& time() { return time_; }

  // Systems are not owned; they are called in the order they were added.
  void AddSystem(EngineSystem& system);
  void RemoveSystem(EngineSystem& system);

  // Runs one frame at real time `realNow` (seconds since start; never less
  // than the previous value).
  void Frame(double realNow);

  // Scenes.
  void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
  void RequestSceneLoad(std::string name) {
    pendingScene_ = std::move(name);
    hasPendingScene_ = true;
  }
  // Loads now, outside the frame (start-up and tests).
  bool LoadSceneNow(const std::string& name);
  const std::string& ActiveSceneName() const { return activeScene_; }

  void RequestQuit(int exitCode = 0);
  bool QuitRequested() const { return quit_; }
  int ExitCode() const { return exitCode_; }

 private:
  std::unique_ptr<World> world_;
  TimeState time_;
  std::vector<EngineSystem*> systems_;
  SceneLoader sceneLoader_;
  std::string activeScene_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  double fixedAccumulator_ = 0.0;
  bool quit_ = false;
  int exitCode_ = 0;
  Engine* previous_ = nullptr;
};

// Scene changes as game code asks for them: the load happens at the end of
// the current frame.
class SceneManager {
 public:
  static void LoadScene(const std::string& name);
  static const std::string& ActiveSceneName();
};

}  // namespace dm
