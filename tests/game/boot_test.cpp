// The boot scene on its real file: the loading text, the 2 s real-time wait
// and the route into the tutorial or the menu.
#include <gmock/gmock.h>

#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/boot/game_loading.h"
#include "tests/game/game_fixture.h"

namespace dm::test {
namespace {

// Reads the loading label at the end of every frame, before a scene load
// replaces it.
class LabelWatcher : public EngineSystem {
 public:
  void EndFrame() override {
    if (auto* boot = World::Current().FindFirst<game::GameLoading>())
      if (boot->LoadingPanelText) texts.push_back(boot->LoadingPanelText->text());
  }
  std::vector<std::string> texts;
};

class BootTest : public GameTest {
 protected:
  // Runs the boot scene until it leaves; the frame of the change.
  int RunBoot() {
    engine.AddSystem(watcher);
    EXPECT_TRUE(engine.LoadSceneNow("Boot"));
    for (int frame = 1; frame <= 600; ++frame) {
      Frames();
      if (engine.ActiveSceneName() != "Boot") return frame;
    }
    return -1;
  }
  LabelWatcher watcher;
};

TEST_F(BootTest, FirstStartLeadsIntoTheTutorialAfterTwoSeconds) {
  const int frame = RunBoot();
  EXPECT_EQ(frame, 120);  // 2 s at 60 frames a second
  EXPECT_EQ(engine.ActiveSceneName(), "PlayTutorial");
  ASSERT_FALSE(watcher.texts.empty());
  EXPECT_EQ(watcher.texts.front(), "STARTING GAME");
  EXPECT_EQ(watcher.texts.back(), "LOADING TUTORIAL");
  EXPECT_TRUE(game::SaveFile::Exists());
  EXPECT_EQ(game::GameController::Instance().GetTotalCash(), 5000);  // the boot scene's starting cash
}

TEST_F(BootTest, OnlyAnExactYesLeadsIntoTheTutorial) {
  struct Case {
    const char* value;
    const char* scene;
  };
  for (const Case& c : {Case{"No", "GamePlay"}, Case{"yes", "GamePlay"}, Case{"YES", "GamePlay"}, Case{"", "GamePlay"},
                        Case{"Yes", "PlayTutorial"}}) {
    Engine e;
    e.SetSceneLoader([&e](const std::string& name, std::string& error) {
      return LoadSceneFile(e.world(), Assets::ScenePath(name), error);
    });
    PrefStore::Global().Open(dir.File(std::string("prefs-") + c.value + ".json"));
    Prefs::SetString("IsTruckTutorial", c.value);
    LabelWatcher w;
    e.AddSystem(w);
    ASSERT_TRUE(e.LoadSceneNow("Boot"));
    for (int i = 1; i <= 200 && e.ActiveSceneName() == "Boot"; ++i) e.Frame(i / 60.0);
    EXPECT_EQ(e.ActiveSceneName(), c.scene) << "IsTruckTutorial = \"" << c.value << "\"";
    if (std::string(c.scene) == "GamePlay") {
      EXPECT_EQ(w.texts.back(), "STARTING GAME") << c.value;
    }
  }
}

TEST_F(BootTest, TheWaitIsInRealTime) {
  engine.AddSystem(watcher);
  ASSERT_TRUE(engine.LoadSceneNow("Boot"));
  Time::SetTimeScale(0.0f);  // something paused the game during boot
  int frame = 0;
  while (engine.ActiveSceneName() == "Boot" && frame < 600) {
    Frames();
    ++frame;
    Time::SetTimeScale(0.0f);
  }
  EXPECT_EQ(frame, 120);
}

TEST_F(BootTest, ASecondBootInTheSameProcessSaysLoadingGameAssets) {
  game::GameController::IsFirstTime = false;
  RunBoot();
  EXPECT_EQ(watcher.texts.front(), "LOADING GAME ASSETS");
}

}  // namespace
}  // namespace dm::test
