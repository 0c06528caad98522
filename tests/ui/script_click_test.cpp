// The click and pointer script commands on a real scene file: the scene's
// bindings run for an open button, and nothing happens for a locked or a
// covered one; a path that names nothing fails its line.
#include <gmock/gmock.h>

#include "engine/data/assets.h"
#include "engine/data/resources.h"
#include "engine/data/scene_file.h"
#include "engine/script/script_runner.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_script_commands.h"
#include "tests/engine/temp_dir.h"
#include "tests/ui/ui_fixture.h"

namespace dm::test {
namespace {

using ::testing::HasSubstr;

// The three buttons add 1, 10 and 100 to the same Recorder, so its count tells which of them ran.
// Glass has the same position as Covered, is larger (300x80 against 200x60) and is a later
// sibling, so it lies on top and takes the press. The onEndEdit binding gives no "arg" because the
// handler receives the field's text.
constexpr const char* kMenu = R"js({ "objects": [
  { "name": "Ctl", "components": [ { "type": "Recorder", "target": "Canvas/Menu/Play" } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Menu", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
      "children": [
        { "name": "Play", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [200, 60] },
            { "type": "Image" },
            { "type": "Button", "onClick": [ { "target": "Ctl", "type": "Recorder", "handler": "Add", "arg": 1 } ],
              "onPointerDown": [ { "target": "Ctl", "type": "Recorder", "handler": "Say", "arg": "down" } ] } ] },
        { "name": "Locked", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [200, 60] },
            { "type": "Image" },
            { "type": "Button", "interactable": false,
              "onClick": [ { "target": "Ctl", "type": "Recorder", "handler": "Add", "arg": 10 } ] } ] },
        { "name": "Covered", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [200, 60] },
            { "type": "Image" },
            { "type": "Button", "onClick": [ { "target": "Ctl", "type": "Recorder", "handler": "Add", "arg": 100 } ] } ] },
        { "name": "Name", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [200, 60] },
            { "type": "Image" },
            { "type": "InputField", "text": "TRUCKER",
              "onEndEdit": [ { "target": "Ctl", "type": "Recorder", "handler": "Say" } ] } ] },
        { "name": "Glass", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [300, 80] },
            { "type": "Image", "color": [1, 1, 1, 0.2] } ] } ] } ] } ] })js";

class ScriptClickTest : public UiTest {
 protected:
  // The order matters: the base registers the UI types the scene names, the asset root must point
  // at the temporary directory before ScenePath is asked for the file, and the runner gets the UI
  // commands before any script is loaded.
  void SetUp() override {
    UiTest::SetUp();
    Assets::SetRoot(dir.Path());
    Resources::ClearCache();
    dir.Write("scenes/Menu.scene", kMenu);
    std::string error;
    ASSERT_TRUE(LoadSceneFile(world(), Assets::ScenePath("Menu"), error)) << error;
    AddUiScriptCommands(runner);
    engine.AddSystem(runner);
  }
  // The runner is a member of this fixture, so it leaves the engine before the base tears down and
  // before the member is destroyed.
  void TearDown() override {
    engine.RemoveSystem(runner);
    UiTest::TearDown();
  }
  // Loads the script under the name "script", which is the prefix of its error messages, then
  // steps frames until the engine is asked to quit. The limit of 300 frames keeps a script that
  // never finishes from hanging the test.
  int Run(const std::string& script) {
    std::string error;
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros need a function that returns
    // void.
    EXPECT_TRUE(runner.LoadText(script, "script", error)) << error;
    for (int i = 0; i < 300 && !engine.QuitRequested(); ++i) Frames();
    return engine.ExitCode();
  }
  Recorder& ctl() { return *world().FindByPath("Ctl")->GetComponent<Recorder>(); }
  // What the Say handler was called with, in order.
  std::vector<std::string> Said() {
    // Keeps the entries that start with "r:Say " and cuts those six characters, so "r:Say down"
    // becomes "down".
    std::vector<std::string> out;
    for (const std::string& e : TakeLog())
      if (e.rfind("r:Say ", 0) == 0) out.push_back(e.substr(6));
    return out;
  }
  TempDir dir;
  ScriptRunner runner;
};

// Play adds 1 twice, the second time through the path held in the Recorder's target field. A click
// getting through to Locked or Covered would show as 12 or 102 instead of 2.
TEST_F(ScriptClickTest, OnlyTheOpenButtonRunsItsBindings) {
  const int code = Run(R"(
    click Canvas/Menu/Play
    click Canvas/Menu/Locked
    click Canvas/Menu/Covered
    click Recorder.target
    expect field Recorder.count == 2
  )");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ctl().count, 2);
  EXPECT_THAT(Said(), ::testing::ElementsAre("down", "down"));
}

// The count is still 0 two frames after the press, so onClick belongs to the release and does not
// come from holding the button.
TEST_F(ScriptClickTest, PointerDownAndUpSeparately) {
  const int code = Run(R"(
    pointer down Canvas/Menu/Play
    frames 2
    expect field Recorder.count == 0
    pointer up Canvas/Menu/Play
    expect field Recorder.count == 1
  )");
  EXPECT_EQ(code, 0);
}

TEST_F(ScriptClickTest, ClickFocusesAnInputFieldAndAnotherClickEndsTheEdit) {
  const int code = Run(R"(
    click Canvas/Menu/Name
    expect field InputField.isFocused == true
    click Canvas/Menu/Play
    expect field InputField.isFocused == false
  )");
  EXPECT_EQ(code, 0);
  // The text handler got the field's text as its argument.
  EXPECT_THAT(Said(), ::testing::ElementsAre("TRUCKER", "down"));  // the edit ends as the press begins
}

// The leading "frames 1" puts the bad click on the second line, which shows that the message
// carries the line number of the failing command. Capturing starts before Run because the error is
// printed while the script runs.
TEST_F(ScriptClickTest, APathThatNamesNothingFailsTheLine) {
  testing::internal::CaptureStderr();
  const int code = Run("frames 1\nclick Canvas/Menu/Nope\n");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_THAT(err, HasSubstr("script:2: expected an object at Canvas/Menu/Nope, got none"));
}

// Run also expects the text to load, so a wrong word after "pointer" is reported when the line
// executes, not by LoadText.
TEST_F(ScriptClickTest, UsageErrorsNameTheForm) {
  testing::internal::CaptureStderr();
  const int code = Run("pointer sideways Canvas/Menu/Play\n");
  EXPECT_EQ(code, 1);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("usage: pointer down|up PATH"));
}

}  // namespace
}  // namespace dm::test
