/*
 * Turns a command line into a running game. Parse fills options_, Prepare uses them to set up the
 * data folder, trace, random seed and preferences, and Run builds the engine and its systems,
 * loads the first scene and loops over frames until something asks to quit. They must be called in
 * that order, with extra flags added before Parse. A headless run computes its clock from the
 * frame number, while other runs follow the real clock. The preference store is global and shared
 * by all these steps.
 */
#include "engine/app/app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/trace.h"
#include "engine/data/assets.h"
#include "engine/data/scene_file.h"
#include "engine/files/files.h"
#include "engine/graphics/render_system.h"
#include "engine/graphics/ui_bridge.h"
#include "engine/input/input.h"
#include "engine/os/memory.h"
#include "engine/os/screen.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_types.h"
#include "engine/physics2d/physics2d.h"
#include "engine/platform/window.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/ui_script_commands.h"
#include "engine/ui/ui_types.h"

namespace dm {

namespace {

// Writes changed preferences at the end of every frame.
class PrefsFlush : public EngineSystem {
 public:
  void EndFrame() override {
    // The dirty test keeps frames that changed no preference from writing the file.
    if (PrefStore::Global().dirty()) PrefStore::Global().Save();
  }
};

// An empty tag that gives the registry a type for the name "Time". The value itself lives in the
// engine, and Run binds it.
struct TimeValues {
  static constexpr const char* kTypeName = "Time";
};

// Succeeds only when strtod used up the whole text: "1.5" and "1e3" pass, "1.5x" fails. Empty text
// needs its own test, because there too the end pointer sits on the terminator. out is written
// even on failure.
bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0';
}

// KEY=text:V | KEY=int:N | KEY=float:X
bool ApplySetPref(const std::string& setting, std::string& error) {
  const size_t eq = setting.find('=');
  // The colon is searched for after the equals sign, so a key may hold colons and a value may hold
  // both signs: "a:b=text:x=y:z" gives key "a:b", kind "text" and value "x=y:z".
  const size_t colon = eq == std::string::npos ? std::string::npos : setting.find(':', eq);
  if (eq == std::string::npos || eq == 0 || colon == std::string::npos) {
    error = "--set-pref " + setting + ": expected KEY=text:V, KEY=int:N or KEY=float:X";
    return false;
  }
  const std::string key = setting.substr(0, eq), kind = setting.substr(eq + 1, colon - eq - 1),
                    value = setting.substr(colon + 1);
  PrefStore& p = PrefStore::Global();
  if (kind == "text") {
    p.SetString(key, value);
  } else if (kind == "int") {
    char* end = nullptr;
    const long long n = std::strtoll(value.c_str(), &end, 10);
    // On overflow strtoll returns the nearest 64-bit limit, which lies outside the 32-bit range
    // too, so the range test covers that case. 3000000000 is refused rather than wrapped.
    if (value.empty() || *end != '\0' || n < INT32_MIN || n > INT32_MAX) {
      error = "--set-pref " + setting + ": \"" + value + "\" is not a 32-bit integer";
      return false;
    }
    p.SetInt(key, static_cast<int32_t>(n));
  } else if (kind == "float") {
    double d = 0;
    if (!ParseNumber(value, d)) {
      error = "--set-pref " + setting + ": \"" + value + "\" is not a number";
      return false;
    }
    p.SetFloat(key, static_cast<float>(d));
  } else {
    error = "--set-pref " + setting + ": the kind is text, int or float, not \"" + kind + "\"";
    return false;
  }
  return true;
}

}  // namespace

// Must run before a scene is loaded. Run does so, and the vehicle benchmark, which has no App,
// calls it for itself.
void RegisterEngineTypes() {
  RegisterUiTypes();
  RegisterGraphicsTypes();
  RegisterPhysicsTypes();
  RegisterPhysics2DTypes();
  RegisterAudioTypes();
}

// Done in the constructor so that it precedes everything Parse, Prepare and Run allocate.
App::App() { ConfigureAllocator(); }

// The explicit resets fix the teardown order, whatever order the members are declared in. The
// bridge and the render system were built on the renderer, so they go before it. The trace closes
// last, so that it is still open while the systems shut down.
App::~App() {
  script_.reset();
  engine_.reset();  // scene objects go before the services they use
  physics_.reset();
  physics2d_.reset();
  uiBridge_.reset();
  render_.reset();
  ui_.reset();
  renderer_.reset();  // before the window: it needs the GL context
  window_.reset();
  input_.reset();
  audio_.reset();
  Trace::Close();
}

// Call before Parse. The callback runs during Parse, in command-line order and before Prepare has
// opened the preferences, and gets an empty string when the flag takes no value. Built-in options
// are matched first, so a flag with the same name would not be reached.
void App::AddFlag(const std::string& flag, bool takesValue, const std::string& help,
                  std::function<void(const std::string&)> onFlag) {
  flags_.push_back({flag, takesValue, help, std::move(onFlag)});
}

void App::PrintUsage() const {
  std::fprintf(stderr,
               "usage: dunmoravel [--headless] [--data-dir DIR] [--seconds N] [--trace FILE] [--seed N]\n"
               "                  [--set-pref KEY=text:V|int:N|float:X]... [--script FILE] [--scene NAME]\n"
               "                  [--assets DIR] [--dump-prefs] [--screenshot FILE] [--window WxH]\n"
               "                  [--quality 0-4]");
  for (const Flag& f : flags_) std::fprintf(stderr, " [%s%s]", f.name.c_str(), f.takesValue ? " VALUE" : "");
  std::fprintf(stderr, "\n");
  for (const Flag& f : flags_) std::fprintf(stderr, "  %-16s %s\n", f.name.c_str(), f.help.c_str());
}

// Stops at the first bad argument, with a message on stderr. When a built-in option is repeated
// the last value wins, except for --set-pref, whose settings add up.
bool App::Parse(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument and moves i past it, so that the loop does not read it as an option.
    // It is taken whatever it looks like: "--trace --seed" traces to a file named "--seed".
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "dunmoravel: %s needs a value\n", a.c_str());
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      options_.headless = true;
    } else if (a == "--data-dir") {
      if (!value(options_.dataDir)) return false;
    } else if (a == "--seconds") {
      // Zero is accepted and means no time limit, since Run tests for more than zero.
      if (!value(v) || !ParseNumber(v, options_.seconds) || options_.seconds < 0) {
        std::fprintf(stderr, "dunmoravel: --seconds takes a number of seconds\n");
        return false;
      }
    } else if (a == "--trace") {
      if (!value(options_.traceFile)) return false;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      char* end = nullptr;
      options_.seed = std::strtoull(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0') {
        std::fprintf(stderr, "dunmoravel: --seed takes a whole number\n");
        return false;
      }
      // Kept apart from the number because 0 is a valid seed, so the value alone could not show
      // whether one was given.
      options_.hasSeed = true;
    } else if (a == "--set-pref") {
      if (!value(v)) return false;
      options_.setPrefs.push_back(v);
    } else if (a == "--script") {
      if (!value(options_.scriptFile)) return false;
    } else if (a == "--scene") {
      if (!value(options_.scene)) return false;
    } else if (a == "--assets") {
      if (!value(options_.assetsDir)) return false;
    } else if (a == "--screenshot") {
      if (!value(options_.screenshotFile)) return false;
    } else if (a == "--window") {
      int w = 0, h = 0;
      char x = 0;
      // All three fields must scan and the separator must be an x, so "1280*720" is refused
      // although it yields three fields. Each side must lie within 64 and 16384.
      if (!value(v) || std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 64 || h < 64 || w > 16384 ||
          h > 16384) {
        std::fprintf(stderr, "dunmoravel: --window takes WIDTHxHEIGHT, such as 1280x720\n");
        return false;
      }
      options_.windowWidth = w;
      options_.windowHeight = h;
    } else if (a == "--quality") {
      char* end = nullptr;
      // The comma expression stores the level and then tests for leftover text. value(v) comes
      // first, so strtol has set end before it is read.
      if (!value(v) || (options_.quality = static_cast<int>(std::strtol(v.c_str(), &end, 10)), *end != '\0') ||
          options_.quality < 0 || options_.quality >= kQualityLevelCount) {
        std::fprintf(stderr, "dunmoravel: --quality takes a level from 0 to %d\n", kQualityLevelCount - 1);
        return false;
      }
    } else if (a == "--dump-prefs") {
      options_.dumpPrefs = true;
    } else if (a == "--help" || a == "-h") {
      PrintUsage();
      std::exit(0);
    } else {
      bool known = false;
      for (const Flag& f : flags_) {
        if (f.name != a) continue;
        known = true;
        if (f.takesValue && !value(v)) return false;
        f.onFlag(f.takesValue ? v : std::string{});
      }
      if (!known) {
        std::fprintf(stderr, "dunmoravel: unknown option \"%s\"\n", a.c_str());
        PrintUsage();
        return false;
      }
    }
  }
  return true;
}

// The order matters: the data folder must be set and created before the preferences file inside it
// is opened. A false return means the caller should not go on to Run.
bool App::Prepare() {
  if (!options_.assetsDir.empty()) Assets::SetRoot(options_.assetsDir);
  DataFolder::Set(options_.dataDir.empty() ? DataFolder::DefaultPath() : options_.dataDir);
  std::string error;
  if (!Files::MakeDirectories(DataFolder::Path(), error)) {
    std::fprintf(stderr, "dunmoravel: %s\n", error.c_str());
    return false;
  }
  if (!options_.traceFile.empty() && !Trace::Open(options_.traceFile, error)) {
    std::fprintf(stderr, "dunmoravel: %s\n", error.c_str());
    return false;
  }
  if (options_.hasSeed) Random::Seed(options_.seed);
  PrefStore& prefs = PrefStore::Global();
  prefs.Open(DataFolder::Path() + "/prefs.json");
  // Applied in command-line order, so the last setting for a key wins. A bad one ends the run
  // before the Save below.
  for (const std::string& setting : options_.setPrefs)
    if (!ApplySetPref(setting, error)) {
      std::fprintf(stderr, "dunmoravel: %s\n", error.c_str());
      return false;
    }
  if (!prefs.Save()) return false;
  // Installed after the command-line settings are applied, so the trace holds only changes made
  // later.
  prefs.SetObserver([](const std::string& key, const PrefValue& value) {
    // The variant's index is used directly as the kind, here and in DumpPrefs. PrefKind must
    // therefore list its values in the same order as the alternatives of PrefValue.
    PrefKind kind = static_cast<PrefKind>(value.index());
    nlohmann::json v;
    if (auto* s = std::get_if<std::string>(&value))
      v = *s;
    else if (auto* n = std::get_if<int32_t>(&value))
      v = *n;
    else
      v = std::get<float>(value);
    Trace::Emit("pref", {{"key", key}, {"kind", PrefKindName(kind)}, {"value", v}});
  });
  return true;
}

// One line per preference on stdout: key, kind and value, separated by tabs. Messages go to
// stderr, so the output can be piped.
void App::DumpPrefs() const {
  for (const auto& [key, value] : PrefStore::Global().values())
    std::printf("%s\t%s\t%s\n", key.c_str(), PrefKindName(static_cast<PrefKind>(value.index())),
                PrefValueText(value).c_str());
}

// Run must have created ui_ by the time something is drawn, because the drawUi callback reads it
// then. The driver variable is set before the window is created, and the final 0 keeps a value
// already in the environment.
bool App::OpenWindow() {
  // Headless runs that want a picture render offscreen, never in a visible window.
  if (options_.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions wo;
  wo.width = options_.windowWidth;
  wo.height = options_.windowHeight;
  std::string error;
  window_ = Window::Create(wo, &error);
  if (!window_) {
    std::fprintf(stderr, "dunmoravel: cannot open the window: %s\n", error.c_str());
    return false;
  }
  // A software renderer cannot afford shadows and anti-aliasing at a playable
  // rate: unless asked otherwise it starts at level 1. The settings screen
  // applies the player's own choice later.
  const bool software = window_->GlVersion().find("llvmpipe") != std::string::npos;
  // Parse lets no negative level through, so a negative one here means none was asked for. The
  // level must be settled before Renderer::Create reads the current settings. A headless run on a
  // software renderer keeps the current level.
  if (options_.quality >= 0)
    GraphicsSettings::SetQualityLevel(options_.quality);
  else if (software && !options_.headless)
    GraphicsSettings::SetQualityLevel(1);
  renderer_ = Renderer::Create(GraphicsSettings::Current(), &error);
  if (!renderer_) {
    std::fprintf(stderr, "dunmoravel: cannot start the renderer: %s\n", error.c_str());
    return false;
  }
  render_ = std::make_unique<RenderSystem>(*window_, *renderer_);
  uiBridge_ = std::make_unique<UiBridge>(*renderer_);
  render_->drawUi = [this](Layer2D& layer, int, int) { uiBridge_->Draw(ui_->DrawList(), layer); };
  // Input gets the window's size and the UI the drawable's. On a high-density display they can
  // differ, such as 1280 against 2560 across.
  Input::SetScreenSize(window_->Width(), window_->Height());
  UiScreen::SetSize(window_->DrawableWidth(), window_->DrawableHeight());
  return true;
}

// Run calls this just before each Frame, so that frame finds the new events queued. Without a
// window there is nothing to poll.
void App::PumpEvents() {
  if (!window_) return;
  const bool allowSleep = Screen::SleepTimeout() != Screen::kNeverSleep;
  // The window is told only when the setting changes, not on every frame.
  if (allowSleep != screenSaverAllowed_) {
    screenSaverAllowed_ = allowSleep;
    window_->AllowScreenSaver(allowSleep);
  }
  events_.clear();
  // A quit request does not cut the frame short: the polled events are still queued and the frame
  // still runs, and the loop in Run stops at its next test.
  if (!window_->PollEvents(events_)) engine_->RequestQuit(0);
  for (const Event& e : events_) {
    if (auto* r = std::get_if<ResizeEvent>(&e)) Input::SetScreenSize(r->width, r->height);
    input_->Queue(e);
    ui_->Queue(e);
  }
}

// Returns the process exit code: 1 when the window, the script or the first scene fails, otherwise
// the engine's own code, which a failed final screenshot can turn from 0 into 1.
int App::Run(const std::string& bootScene) {
  engine_ = std::make_unique<Engine>();
  Engine& engine = *engine_;
  RegisterEngineTypes();
  // The engine must exist by now, because the binding takes the address of a field in the current
  // one.
  TypeRegistry::Instance().RegisterStatics<TimeValues>(
      "Time", +[](TypeBuilder<TimeValues>& t) { t.Static("timeScale", &Engine::Current().time().timeScale); });
  prefsFlush_ = std::make_unique<PrefsFlush>();
  engine.AddSystem(*prefsFlush_);
  // Sound never stops the game: without a device the mixer runs silent.
  audio_ = std::make_unique<AudioEngine>(options_.headless ? AudioDeviceRequest::Null : AudioDeviceRequest::Auto);
  if (audio_->system().DeviceKind() != AudioDeviceKind::Hardware && !options_.headless) {
    std::string why = audio_->system().DeviceLog();
    // The device log can span several lines; spaces keep the message on one.
    std::replace(why.begin(), why.end(), '\n', ' ');
    Log::Info("No sound device: playing silently (" + why + ")");
  }
  engine.AddSystem(*audio_);
  input_ = std::make_unique<InputSystem>();
  engine.AddSystem(*input_);
  physics_ = std::make_unique<PhysicsSystem>();
  engine.AddSystem(*physics_);
  physics2d_ = std::make_unique<Physics2DSystem>();
  engine.AddSystem(*physics2d_);
  ui_ = std::make_unique<UiSystem>();
  engine.AddSystem(*ui_);
  // The requested size serves runs without a window. OpenWindow replaces it with the real drawable
  // size.
  UiScreen::SetSize(options_.windowWidth, options_.windowHeight);
  // A script that takes screenshots needs pictures even in a headless run.
  bool scriptShoots = false;
  if (!options_.scriptFile.empty()) {
    std::string text, ignored;
    // A first look at the script, because the window has to be decided on before the commands are
    // registered and the script is loaded. An unreadable file is passed over here and left to the
    // Load call further down.
    if (Files::ReadText(options_.scriptFile, text, ignored)) {
      std::istringstream lines(text);
      for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find_first_not_of(" \t");
        // The 11 characters include the space after the word, so "screenshots" does not match.
        // Leading blanks are skipped, and a line that merely mentions the word later on does not
        // count.
        if (at != std::string::npos && line.compare(at, 11, "screenshot ") == 0) scriptShoots = true;
      }
    }
  }
  const bool wantPicture = !options_.headless || !options_.screenshotFile.empty() || scriptShoots;
  if (wantPicture && !OpenWindow()) return 1;
  if (render_) {
    // Headless runs draw only when a picture is wanted: a script command requests one, or the end
    // of Run calls RenderNow.
    render_->SetOnDemand(options_.headless);
    engine.AddSystem(*render_);
  }
  if (!options_.scriptFile.empty()) {
    script_ = std::make_unique<ScriptRunner>();
    script_->AddCommand("key", [](const ScriptLine& l) {
      if (l.words.size() != 3 || (l.words[2] != "down" && l.words[2] != "up"))
        return ScriptResult::Fail("usage: key NAME down|up");
      const Key key = KeyFromName(l.words[1]);
      if (key == Key::Unknown) return ScriptResult::Fail("unknown key \"" + l.words[1] + "\"");
      // Applied now, so that this frame's Update sees it.
      Input::Feed(KeyEvent{key, 0, l.words[2] == "down", false, 0});
      return ScriptResult{};
    });
    AddUiScriptCommands(*script_);
    script_->AddCommand("screenshot", [this](const ScriptLine& l) {
      if (l.words.size() != 2) return ScriptResult::Fail("usage: screenshot FILE");
      if (!render_)
        return ScriptResult::Fail("expected a rendered picture, got none (run with a window or --screenshot)");
      render_->RequestScreenshot(l.words[1]);
      return ScriptResult{};
    });
  }
  // Must be set before LoadSceneNow below, which needs it to turn a scene name into a file.
  engine.SetSceneLoader([&engine](const std::string& name, std::string& error) {
    return LoadSceneFile(engine.world(), Assets::ScenePath(name), error);
  });
  if (onEngineReady) onEngineReady(*this);  // adds the game's script commands
  // The script is loaded only now, when both the built-in commands and those from onEngineReady
  // are registered.
  if (script_) {
    std::string error;
    if (!script_->Load(options_.scriptFile, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    engine.AddSystem(*script_);
  }

  const std::string first = options_.scene.empty() ? bootScene : options_.scene;
  // No frame has ended yet, so PrefsFlush has not had a chance to write; the explicit Save keeps
  // changes made during setup.
  if (!engine.LoadSceneNow(first)) {
    PrefStore::Global().Save();
    return 1;
  }

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const double frame = 1.0 / 60.0;
  int64_t frames = 0;
  while (!engine.QuitRequested()) {
    double now = 0.0;
    if (options_.headless) {
      // Multiplying the frame number avoids the rounding error that repeated adding would build
      // up. There is no sleep, so the run goes as fast as it can.
      now = static_cast<double>(++frames) * frame;  // exact multiples: waits end on their frame
    } else {
      // Paced at 60 frames a second until a window drives the pace.
      const auto due = start + std::chrono::duration<double>(static_cast<double>(++frames) * frame);
      // The due time is counted from the start, not from the last frame, so one late frame does
      // not delay the rest. Once behind, the sleep returns at once until the loop has caught up.
      std::this_thread::sleep_until(due);
      now = std::chrono::duration<double>(Clock::now() - start).count();
    }
    PumpEvents();
    engine.Frame(now);
    // Unscaled time keeps the run's length independent of timeScale. The small tolerance stops a
    // rounding error just below the limit from costing one more frame.
    if (options_.seconds > 0.0 && engine.time().unscaledTime + 1e-9 >= options_.seconds) engine.RequestQuit(0);
  }
  PrefStore::Global().Save();
  int code = engine.ExitCode();
  if (!options_.screenshotFile.empty()) {
    std::string error;
    // Drawing on demand may have left no recent picture, so one is made from the final state
    // before saving.
    if (render_ && options_.headless) render_->RenderNow();
    if (!render_ || !render_->SaveLastFrame(options_.screenshotFile, error)) {
      std::fprintf(stderr, "dunmoravel: %s\n", error.c_str());
      // A failed screenshot turns success into 1 but does not hide an exit code the engine has
      // already set.
      if (code == 0) code = 1;
    }
  }
  return code;
}

}  // namespace dm
