// Test scripts: each command, waits, failures naming their line, and lines
// that are not commands.
#include "engine/script/script_runner.h"

#include <gmock/gmock.h>

#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/engine_fixture.h"

namespace dm::test {
namespace {

using ::testing::HasSubstr;

// Loads short scripts into a ScriptRunner, steps the engine until they ask to quit, and checks the
// exit code, the recorded calls and the text on stderr. The runner works as an engine system, so
// its commands are carried out while frames run. A script whose checks all pass ends with 0, a
// failed check ends it with 1 and a message, and a script with an unknown command is refused by
// LoadText before any frame. This variable is what scripts reach as Statics.Value.
int gClassWide = 4;
struct Statics {
  static constexpr const char* kTypeName = "Statics";
};

class ScriptTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiTypes();
    // The plus sign turns the lambda into a plain function pointer. Static binds the name to the
    // variable's address, so a script's set writes straight to gClassWide.
    TypeRegistry::Instance().RegisterStatics<Statics>(
        "Statics", +[](TypeBuilder<Statics>& t) { t.Static("Value", &gClassWide); });
    GameObject& label = world().CreateObject("Label");
    label.AddComponent<Text>().SetText("LOADING GAME");
    GameObject& go = world().CreateObject("Ctl");
    recorder = &go.AddComponent<Recorder>();
    // Keeps the per-frame calls out of the log, where hundreds of frames would bury the ones a
    // script makes.
    recorder->recordFrames = false;
    recorder->target = &label;
    recorder->items = {3, 5};
    engine.AddSystem(runner);
  }
  // The runner is a member of this class and is destroyed before the base class's engine, so it is
  // taken out of the engine first.
  void TearDown() override { engine.RemoveSystem(runner); }

  // Runs the script to its end (or 600 frames); the exit code asked for.
  int Run(const std::string& script) {
    std::string error;
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
    // that returns int.
    EXPECT_TRUE(runner.LoadText(script, "test", error)) << error;
    for (int i = 0; i < 600 && !engine.QuitRequested(); ++i) Frames();
    return engine.ExitCode();
  }
  ScriptRunner runner;
  Recorder* recorder = nullptr;
};

TEST_F(ScriptTest, CommandsActAndChecksPass) {
  PrefStore::Global().SetString("Graphics", "Low");
  PrefStore::Global().SetFloat("MusicVolume", -15.0f);
  // count is set to 2 and Add makes it 2 + 40 = 42. Indexes start at 0, so items[1] is the second
  // of {3, 5}.
  const int code = Run(R"(# a comment
    set Recorder.count 2
    call Recorder.Add 40
    call Recorder.Say "two words"
    set Statics.Value 9
    frames 3
    wait 0.5
    expect field Recorder.count == 42
    expect field Recorder.count >= 41
    expect field Recorder.count != 41
    expect field Recorder.items[1] == 5
    expect field Recorder.label == "r"
    expect field Statics.Value == 9
    expect field Recorder.scale < 1.5
    expect active Recorder.target true
    expect text Recorder.target "LOADING GAME"
    expect pref Graphics Low
    expect pref MusicVolume -15
  )");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(gClassWide, 9);
  EXPECT_THAT(TakeLog(), ::testing::Contains("r:Say two words"));
  // Only the two waiting commands take noticeable time: 3 frames are 0.05 s, and with the 0.5 s
  // wait that makes 0.55 s. The tolerance is a little over one frame.
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 3 / 60.0 + 0.5, 0.02);
}

TEST_F(ScriptTest, AFailedCheckNamesItsLineAndQuitsWithOne) {
  struct Case {
    const char* script;
    const char* message;
  };
  // The failures range from a wrong value to things that cannot be read at all: items has two
  // entries, so items[7] does not exist, and Nobody is no registered type. Each must still end the
  // script with a message and exit code 1.
  const Case cases[] = {
      {"frames 1\nexpect field Recorder.count == 3", "expected Recorder.count == 3, got 0"},
      {"\n\nexpect text Recorder.target \"STARTING\"", "expected Recorder.target \"STARTING\", got \"LOADING GAME\""},
      {"expect active Recorder.target false", "got true"},
      {"expect field Recorder.items[7] == 1", "to exist"},
      {"expect field Nobody.count == 1", "unknown type \"Nobody\""},
      {"expect pref Nothing x", "got no value"},
      {"call Recorder.Add notanumber", "expected an integer"},
      {"expect scene Menu", "expected scene Menu, got"},
  };
  for (const Case& c : cases) {
    // Captured afresh for each script, so a message from one case cannot satisfy the next.
    testing::internal::CaptureStderr();
    Engine e;  // a fresh engine for each script
    World& w = e.world();
    GameObject& label = w.CreateObject("Label");
    label.AddComponent<Text>().SetText("LOADING GAME");
    Recorder& r = w.CreateObject("Ctl").AddComponent<Recorder>();
    r.recordFrames = false;
    r.target = &label;
    ScriptRunner s;
    std::string error;
    ASSERT_TRUE(s.LoadText(c.script, "t", error)) << error;
    e.AddSystem(s);
    // Each frame is given a time a sixtieth of a second later than the last; the limit keeps a
    // script that never quits from hanging the test.
    for (int i = 1; i < 100 && !e.QuitRequested(); ++i) e.Frame(i / 60.0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(e.ExitCode(), 1) << c.script;
    EXPECT_THAT(err, HasSubstr(c.message)) << c.script;
    EXPECT_THAT(err, HasSubstr("script:")) << c.script;
  }
}

TEST_F(ScriptTest, TheLineNumberIsTheFileLine) {
  testing::internal::CaptureStderr();
  Run("# one\n\nframes 1\nexpect field Recorder.count == 1\n");
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("script:4: expected Recorder.count == 1, got 0"));
}

TEST_F(ScriptTest, UnknownCommandsAreRefusedAtLoad) {
  std::string error;
  // The valid first line does not help: one unknown command refuses the whole script.
  EXPECT_FALSE(runner.LoadText("frames 1\nfly away\n", "t", error));
  EXPECT_THAT(error, HasSubstr("script:2: unknown command \"fly\""));
  // For expect, the second word is part of the command's name, so the error quotes both words.
  EXPECT_FALSE(runner.LoadText("expect colour red", "t", error));
  EXPECT_THAT(error, HasSubstr("unknown command \"expect colour\""));
  EXPECT_FALSE(runner.LoadText("call X.Y \"open", "t", error));
  EXPECT_THAT(error, HasSubstr("not closed"));
}

}  // namespace
}  // namespace dm::test
