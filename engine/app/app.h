#pragma once
// The program around the frame loop: the command line, the data folder, the
// preference store, the trace, the script and the main loop (headless with a
// virtual clock of 60 frames per second, or paced by the real clock).
//
//   dunmoravel [--headless] [--data-dir DIR] [--seconds N] [--trace FILE]
//              [--seed N] [--set-pref KEY=text:V|int:N|float:X]...
//              [--script FILE] [--scene NAME] [--dump-prefs]
//              [--screenshot FILE] [--window WxH] [--quality 0-4]
//
// The game adds its own flags (AddFlag) and installs its types before Run.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/events.h"
#include "engine/script/script_runner.h"

namespace dm {

struct AppOptions {
  bool headless = false;
  std::string dataDir;
  double seconds = 0.0;  // 0: until quit
  std::string traceFile;
  bool hasSeed = false;
  uint64_t seed = 0;
  std::vector<std::string> setPrefs;
  std::string scriptFile;
  std::string scene;
  bool dumpPrefs = false;
  std::string assetsDir;
  std::string screenshotFile;  // the last rendered frame, written at quit
  int windowWidth = 1280, windowHeight = 720;
  int quality = -1;  // --quality N; -1: the default for the machine
};

class App {
 public:
  App();
  ~App();

  // A flag of the game's own: `takesValue` flags read the next word.
  void AddFlag(const std::string& flag, bool takesValue, const std::string& help,
               std::function<void(const std::string& value)> onFlag);
  // False with the message printed (and usage) when the command line is wrong.
  bool Parse(int argc, char** argv);
  const AppOptions& options() const { return options_; }

  // Opens the data folder and the preference store, applies --set-pref.
  // False when that fails (message printed).
  bool Prepare();
  // Prints the preferences as KEY<TAB>KIND<TAB>VALUE, sorted by key.
  void DumpPrefs() const;

  // Runs the game from `bootScene` (or --scene) until it quits; the exit code.
  int Run(const std::string& bootScene);

  Engine& engine() { return *engine_; }
  ScriptRunner* script() { return script_.get(); }
  // Called once the engine exists and before the first scene loads.
  std::function<void(App&)> onEngineReady;

 private:
  struct Flag {
    std::string name;
    bool takesValue;
    std::string help;
    std::function<void(const std::string&)> onFlag;
  };
  void PrintUsage() const;
  AppOptions options_;
  std::vector<Flag> flags_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<ScriptRunner> script_;
  bool OpenWindow();
  void PumpEvents();
  std::unique_ptr<EngineSystem> prefsFlush_;
  std::unique_ptr<class AudioEngine> audio_;
  std::unique_ptr<class InputSystem> input_;
  std::unique_ptr<class PhysicsSystem> physics_;
  std::unique_ptr<class Physics2DSystem> physics2d_;
  std::unique_ptr<class Window> window_;
  std::unique_ptr<class Renderer> renderer_;
  std::unique_ptr<class RenderSystem> render_;
  std::unique_ptr<class UiSystem> ui_;
  std::unique_ptr<class UiBridge> uiBridge_;
  std::vector<Event> events_;
  bool screenSaverAllowed_ = true;
};

// Registers the engine's own component types and class-wide values.
void RegisterEngineTypes();

}  // namespace dm
