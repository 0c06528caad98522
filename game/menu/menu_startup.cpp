// The menu's loading panel and what the stage shows after it: the first run
// of the game plays the intro with the intro truck, the first menu visit of
// a later process plays it with the player's truck and a skip button, and
// every later visit in the same process goes straight to the menu.
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/graphics/render_system.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/game_state/game_controller.h"
#include "game/menu/game_play_ui_controller.h"
#include "game/rewards/ads_manager.h"
#include "packages/sky/sky.h"

namespace dm::game {

namespace {

void SetSlider(Slider* slider, float value) {
  if (slider) slider->SetValue(value);
}

}  // namespace

// Every wait is in real time: the loading runs the same while paused.
Sequence GamePlayUIController::LoadGameAssets() {
  SetShown(FrontCanvas, true);
  SetShown(LoadingPanel, true);
  if (LoadingPanelText) LoadingPanelText->SetText(GameController::IsFirstTime ? "LOADING HOME" : "LOADING GAME ASSETS");
  SetSlider(LoadingSlider, 20.0f);
  co_await WaitForSecondsRealtime(0.1f);
  SetSlider(LoadingSlider, 40.0f);
  co_await WaitForSecondsRealtime(0.1f);
  SetSlider(LoadingSlider, 60.0f);
  co_await WaitForSecondsRealtime(0.1f);
  SetSlider(LoadingSlider, 80.0f);
  co_await WaitForSecondsRealtime(0.1f);
  SetSlider(LoadingSlider, 100.0f);
  co_await WaitForSecondsRealtime(0.5f);
  co_await WaitForSecondsRealtime(0.5f);
  AdsManager& ads = AdsManager::Instance();
  ads.ShowInterstitial();
  co_await WaitUntil([&ads] { return ads.MoveOnAfterAd(); });
  co_await WaitForSecondsRealtime(1.5f);

  SetShown(LoadingPanel, false);
  SetShown(FrontCanvas, false);
  SetSlider(LoadingSlider, 0.0f);
  if (auto* sky = World::Current().FindFirst<sky::SkyController>()) {
    const int presets = static_cast<int>(sky::SkyController::WeatherPresets().size());
    if (presets > 0) sky->ChangeWeather(Random::Range(0, presets));
  }

  GameObject* shownTruck = TruckShowing >= 0 && TruckShowing < static_cast<int>(Trucks.size())
                               ? Trucks[static_cast<size_t>(TruckShowing)]
                               : nullptr;
  if (GameController::IsFirstTime) {
    const bool firstRun = Prefs::GetString("IsOneTime") == "Yes";
    if (firstRun) {
      RenderSettings s = GraphicsSettings::Current();
      s.shadows = ShadowQuality::High;
      s.softShadows = true;
      GraphicsSettings::Set(s);
      SetShown(FadeCanvas, true);
      SetShown(IntroTruck, true);
    } else {
      SetShown(shownTruck, true);
      SetGraphicsProfile();
      ChangeShadows(0);
      ChangeAntiAliasing(0);
      ChangeCameraFar(0);
      SetSettings();
    }
    GameController::IsFirstTime = false;
    SetShown(TimeLineObj, true);
    if (firstRun) {
      Prefs::SetString("IsOneTime", "No");
      co_return;
    }
    co_await WaitForSecondsRealtime(3.0f);
    // Only while the intro still plays: a skip pressed earlier leaves no button behind.
    if (TimeLineObj && TimeLineObj->activeSelf()) SetShown(SkipIntroBtn, true);
    co_return;
  }
  SetShown(TimeLineObj, false);
  SetShown(FrontCanvas, true);
  SetShown(FadeCanvas, false);
  SetShown(FreeLookCameraObj, true);
  SetShown(shownTruck, true);
  SetShown(SkipIntroBtn, false);
}

}  // namespace dm::game
