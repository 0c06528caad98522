/*
 * Runs the boot screen as a timed sequence. Awake sets the sleep timeout and time scale, then
 * starts LoadSceneCo, which shows the panel, waits, brings up the game service and picks the next
 * scene from a preference.
 */
#include "game/boot/game_loading.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/os/screen.h"
#include "engine/prefs/prefs.h"
#include "game/game_state/game_controller.h"

namespace dm::game {

void GameLoading::Register(TypeBuilder<GameLoading>& t) {
  t.Field("AboutUsPanel", &GameLoading::AboutUsPanel);
  t.Field("LoadingPanel", &GameLoading::LoadingPanel);
  t.Field("LoadingPanelText", &GameLoading::LoadingPanelText);
}

void RegisterBootTypes() { TypeRegistry::Instance().Register<GameLoading>(); }

void GameLoading::Awake() {
  Screen::SetSleepTimeout(Screen::kNeverSleep);
  Time::SetTimeScale(1.0f);
  StartSequence("LoadSceneCo", LoadSceneCo());
}

Sequence GameLoading::LoadSceneCo() {
  if (AboutUsPanel) AboutUsPanel->SetActive(false);
  if (LoadingPanel) LoadingPanel->SetActive(true);
  if (LoadingPanelText)
    LoadingPanelText->SetText(GameController::IsFirstTime ? "STARTING GAME" : "LOADING GAME ASSETS");
  // Counted in real time, so the panel stays up for two seconds whatever the time scale is.
  co_await WaitForSecondsRealtime(2.0f);
  // The service's creation writes "IsTruckTutorial" on a first start, so it
  // must exist before the key is read.
  GameController::Instance().DeleteSpriteRenderer();
  // Only an exact "Yes" leads to the tutorial; any other value goes to "GamePlay".
  if (Prefs::GetString("IsTruckTutorial") == "Yes") {
    if (LoadingPanelText) LoadingPanelText->SetText("LOADING TUTORIAL");
    SceneManager::LoadScene("PlayTutorial");
  } else {
    SceneManager::LoadScene("GamePlay");
  }
}

}  // namespace dm::game
