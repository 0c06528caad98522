#pragma once
// A game-state test: an engine with the game's types, an empty data folder
// and an empty preference store, and the class-wide values as a new process
// has them.
#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/data/assets.h"
#include "engine/data/scene_file.h"
#include "engine/files/files.h"
#include "engine/prefs/prefs.h"
#include "game/game_state/game_controller.h"
#include "game/game_types.h"
#include "tests/engine/temp_dir.h"

namespace dm::test {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataFolder::Set(dir.Path());
    PrefStore::Global().SetObserver(nullptr);
    PrefStore::Global().Open(dir.File("prefs.json"));
    RegisterEngineTypes();
    game::RegisterGameTypes();
    game::GameController::ResetClassWideValues();
    Assets::SetRoot(std::string(DM_SOURCE_DIR) + "/assets");
    engine.SetSceneLoader([this](const std::string& name, std::string& error) {
      return LoadSceneFile(engine.world(), Assets::ScenePath(name), error);
    });
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(static_cast<double>(++frame_) / 60.0);
  }
  // A service placed in a scene with this starting cash.
  game::GameController& PlaceService(int startingCash) {
    GameObject& go = engine.world().CreateDormant("GameController");
    go.AddComponent<game::GameController>().TotalCash = startingCash;
    engine.world().WakeHierarchy(go);
    return *go.GetComponent<game::GameController>();
  }
  std::string SaveBytes() const { return dir.Read("GameData.Marrowvane"); }

  TempDir dir;
  Engine engine;

 private:
  int64_t frame_ = 0;
};

}  // namespace dm::test
