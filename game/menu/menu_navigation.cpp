// The menu's set-up, its panels and back buttons, the cash labels, the intro
// hand-over, the horn, the rewarded free cash and the hidden cash tap.
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/graphics/render_system.h"
#include "engine/os/open_url.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/audio/audio_controller.h"
#include "game/audio/playlist_buttons.h"
#include "game/custom/feedback_share.h"
#include "game/custom/links.h"
#include "game/game_state/game_controller.h"
#include "game/game_state/preference_keys.h"
#include "game/menu/game_play_ui_controller.h"
#include "game/rewards/ads_manager.h"

namespace dm::game {

void SetShown(GameObject* object, bool shown) {
  // Scene references may be unset or refer to an object that was already destroyed; both are
  // passed over. Callers therefore switch panels without testing each pointer first.
  if (object && !object->IsDestroyed()) object->SetActive(shown);
}

void MenuSfx(const std::string& name) { AudioController::Instance().PlaySFX(name); }

namespace {

// A panel change, for the trace (tests and debugging follow the menu by it).
void TracePanel(const std::string& what) { Trace::Emit("menu", {{"panel", what}}); }

// One step of the new players' chain: opening the panel the marker points at
// records the step as done, names the next one and hides the marker; the next
// marker shows at the next menu load. Any other step changes nothing.
void AdvanceNotification(const char* step, const char* doneKey, const char* next, GameObject* marker) {
  // The stored step is the only gate. A garage visit while "CurrentNoti" is "Settings" does
  // nothing, and opening the same panel twice advances the chain once, because the first call has
  // already replaced the stored name.
  if (Prefs::GetString("CurrentNoti") != step) return;
  Prefs::SetString(doneKey, "Yes");
  Prefs::SetString("CurrentNoti", next);
  SetShown(marker, false);
}

}  // namespace

void GamePlayUIController::Awake() {
  // The time scale is global and survives a scene change. If it stayed at 0 after a paused drive,
  // everything that counts scaled time would stand still here, among it the job search.
  Time::SetTimeScale(1.0f);
  // The game:: prefix is needed: inside the class the bare name finds the member function of the
  // same name, which takes a single argument, and the call would not compile.
  if (Prefs::GetString("IsPlayingPlaylist") == "Yes") game::PlaylistBtnClick("Stop", PlayingBtn, StopedBtn);
  StartSequence("LoadGameAssets", LoadGameAssets());

  GameController& gc = GameController::Instance();
  try {
    const PlayerProfile p = gc.GetPlayerProfile();
    // The working copies start out equal to the saved profile. CreateProfile saves all of them
    // together, so a field the player never touches must already hold its saved value, or a submit
    // would overwrite it with whatever the member started with.
    PlayerNameTextTemp = p.PlayerName;
    PlayerGenderTemp = p.PlayerGender;
    PlayComapanyNameTextTemp = p.PlayerCompanyName;
    LanguageNameTemp = p.GameLanguage;
    PlayerCurrentImageNumberTemp = p.PlayerCurrentImageNumber;
    PlayerCompanyCurrentImageNumberTemp = p.PlayerCompanyCurrentImageNumber;
    PlayerCountryCurrentImageNumberTemp = p.PlayerCountryCurrentImageNumber;
    FillProfile();

    // The profile and the roster share one try block: if reading the profile throws, the roster
    // calls are skipped too and TruckShowing keeps the value it had.
    gc.PopulateTrucksData(static_cast<int>(Trucks.size()), TrucksUnlockedOrNot);
    TruckShowing = gc.GetTruckData("CurrentTruck");
  } catch (const SaveFileError& e) {
    // The menu still opens; the profile and the roster show what the scene has.
    Log::Error(std::string("menu set-up: ") + e.what());
  }
  if (CurrentTruckNmbrText) CurrentTruckNmbrText->SetText("RADO # " + std::to_string(TruckShowing + 1));
  // The stage opens on the current truck, which is by definition already selected, so the select
  // and buy controls are hidden without asking the save file.
  SetShown(SelectTruckObj, false);
  SetShown(SelectedTruckObj, true);
  SetShown(BuyWithCashObj, false);
  TruckProperties();

  if (TruckShowing >= 0 && TruckShowing < static_cast<int>(TruckFuelCapacity.size()))
    GameController::ThisTruckTotalFuel = TruckFuelCapacity[static_cast<size_t>(TruckShowing)];
  for (size_t i = 0; i < TruckFuelCapacity.size(); ++i) {
    const std::string key = VehicleFuelKey(static_cast<int>(i));
    // Only a missing key is written, so a truck seen for the first time starts with a full tank
    // while the stored fuel of the others survives each menu load. With a capacity of 300 and a
    // stored 120, the 120 stays.
    if (!Prefs::HasKey(key)) Prefs::SetFloat(key, TruckFuelCapacity[i]);
  }
  UpdateCash();
  SetSettings();
  SetShown(VehiclesHolder, true);
  SetShown(TrailersHolder, false);
  if (!Trailers.empty()) SetShown(Trailers[0], true);
  OpenSettingSec("Display");
}

void GamePlayUIController::UpdateCash() {
  try {
    // One try block covers the whole loop, so a failing read ends the update and the labels not
    // yet reached keep their old text. Anything that changes the balance has to call this method
    // afterwards.
    for (Text* label : TotalCashText)
      if (label) label->SetText(std::to_string(GameController::Instance().GetTotalCash()));
  } catch (const SaveFileError& e) {
    Log::Error(std::string("cash labels: ") + e.what());
  }
}

void GamePlayUIController::OnSettingsClick() {
  MenuSfx("BtnClick");
  SetShown(SettingsPanel, true);
  SetShown(MainScreenPanel, false);
  TracePanel("Settings");
  // The middle link of the chain. The stored name runs from "TruckUpgrade" through "Settings" and
  // "Feedback" to "Done", and the third argument here must equal the first argument in
  // OnFeedbackClick, or the chain would stop.
  AdvanceNotification("Settings", "IsSettingDone", "Feedback", SettingNoti);
}

void GamePlayUIController::OnFeedbackClick() {
  MenuSfx("BtnClick");
  SetShown(FeedbackPanel, true);
  SetShown(MainScreenPanel, false);
  TracePanel("Feedback");
  AdvanceNotification("Feedback", "IsFeedbackDone", "Done", FeedbackNoti);
}

void GamePlayUIController::OnGarageClick() {
  MenuSfx("BtnClick");
  SetShown(TruckUpgradePanel, true);
  SetShown(MainScreenPanel, false);
  TracePanel("Garage");
  // The step is called "TruckUpgrade" in the preferences although the panel is traced as "Garage";
  // the two strings serve different readers and cannot be swapped.
  AdvanceNotification("TruckUpgrade", "IsTruckUpgradeDone", "Settings", VehicleNoti);
}

void GamePlayUIController::OnNextClick() {
  MenuSfx("BtnClick");
  SetShown(MainScreenPanel, false);
  SetShown(TrailerSlectionPanel, true);
  // The truck stage gives way to the trailer stage together with the panel. BackFrom("Trailers")
  // reverses all four switches, so a change here needs its counterpart there.
  SetShown(VehiclesHolder, false);
  SetShown(TrailersHolder, true);
  TracePanel("Trailers");
}

void GamePlayUIController::OpenDailyRewards() {
  MenuSfx("BtnClick");
  SetShown(DailyRewardPanel, true);
  TracePanel("DailyReward");
}

void GamePlayUIController::GiveFeedback() {
  MenuSfx("BtnClick");
  FeedbackMoreGamesGenericShareManager::Instance().OpenFeedback();
}

void GamePlayUIController::OpenGenericShare() {
  MenuSfx("BtnClick");
  FeedbackMoreGamesGenericShareManager::Instance().OpenShareIt();
}

void GamePlayUIController::OnMoreGamesClick() {
  MenuSfx("BtnClick");
  Os::OpenUrl(FeedbackMoreGamesGenericShareManager::Instance().DeveloperPageLinkAndroid);
}

void GamePlayUIController::OpenPrivacy() {
  MenuSfx("BtnClick");
  Os::OpenUrl(FeedbackMoreGamesGenericShareManager::Instance().PrivacyPolicyWebLink);
}

void GamePlayUIController::OpenMail() {
  MenuSfx("BtnClick");
  Os::OpenUrl(MailtoLink(FeedbackMailAddress, "Player Feedback | Dunmoravel", ""));
}

void GamePlayUIController::Gdpr(const std::string& RelevantOrIrrelevant) {
  MenuSfx("BtnClick");
  // Only two values can be stored: every argument other than "ShowRelevant" is saved as
  // "ShowIrrelevant", so an unexpected string falls to the narrower consent.
  Prefs::SetString("Gdpr", RelevantOrIrrelevant == "ShowRelevant" ? "ShowRelevant" : "ShowIrrelevant");
}

void GamePlayUIController::QuitGame() {
  MenuSfx("BtnClick");
  Engine::Current().RequestQuit();
}

void GamePlayUIController::BackFrom(const std::string& name) {
  MenuSfx("BtnClick");
  // The trace entry comes before the branches, so a press is recorded even if its name matches
  // none of them or a branch returns early.
  TracePanel("Back " + name);
  if (name == "Profile") {
    // Cancelling first puts the profile back into its read-only look and redraws it from the
    // committed values, so the panel does not reopen in the middle of an edit.
    OnProfileCancel();
    SetShown(PlayerProfilePanel, false);
    SetShown(MainScreenPanel, true);
  } else if (name == "Settings") {
    SetShown(SettingsPanel, false);
    SetShown(MainScreenPanel, true);
  } else if (name == "Garage") {
    SetShown(TruckUpgradePanel, false);
    SetShown(MainScreenPanel, true);
  } else if (name == "Feedback") {
    SetShown(FeedbackPanel, false);
    SetShown(MainScreenPanel, true);
  } else if (name == "DailyReward") {
    // OpenDailyRewards leaves the main screen visible underneath, so closing the rewards panel
    // does not have to show it again.
    SetShown(DailyRewardPanel, false);
  } else if (name == "Truck") {
    // The garage has two levels, and the active footer tells which one the player is on. From the
    // first footer, back leaves the garage; from the browsing footer it only returns to the first
    // one. With neither active nothing happens here.
    if (FooterChangeAndUpgradeTruck && FooterChangeAndUpgradeTruck->activeSelf()) {
      SetShown(TruckUpgradePanel, false);
      SetShown(MainScreenPanel, true);
    } else if (FooterChangeTruck && FooterChangeTruck->activeSelf()) {
      // The browsed truck must be hidden before TruckShowing is overwritten with the saved one. If
      // the player had browsed to index 3 while 1 is current, 3 is hidden here and 1 is shown
      // below.
      if (TruckShowing >= 0 && TruckShowing < static_cast<int>(Trucks.size()))
        SetShown(Trucks[static_cast<size_t>(TruckShowing)], false);
      try {
        TruckShowing = GameController::Instance().GetTruckData("CurrentTruck");
      } catch (const SaveFileError& e) {
        Log::Error(std::string("back to the current truck: ") + e.what());
        return;
      }
      if (CurrentTruckNmbrText) CurrentTruckNmbrText->SetText("RADO # " + std::to_string(TruckShowing + 1));
      // The saved truck is the selected one, so the three controls go back to the same state that
      // Awake gives them.
      SetShown(SelectTruckObj, false);
      SetShown(SelectedTruckObj, true);
      SetShown(BuyWithCashObj, false);
      if (TruckShowing >= 0 && TruckShowing < static_cast<int>(Trucks.size()))
        SetShown(Trucks[static_cast<size_t>(TruckShowing)], true);
      SetShown(FooterChangeTruck, false);
      SetShown(FooterChangeAndUpgradeTruck, true);
      // The stage shows the saved truck again: its properties too.
      TruckProperties();
    }
  } else if (name == "NotEnoughCurrency") {
    SetShown(NotEnoughCurrenyObj, false);
  } else if (name == "Location") {
    SetShown(LocationPanel, false);
    SetShown(TrailerSlectionPanel, true);
  } else if (name == "Destination") {
    SetShown(DestinationPanel, false);
    SetShown(LocationPanel, true);
  } else if (name == "Camera360") {
    SetShown(Camera360CanvasHolder, false);
    // Exactly the panel that Show360Camera hid comes back, found through the name it stored. The
    // fixed camera and the 360 camera then swap places again.
    if (Camera360callFrom == "Vehicles") SetShown(TruckUpgradePanel, true);
    if (Camera360callFrom == "Main") SetShown(MainScreenPanel, true);
    if (Camera360callFrom == "Trailers") SetShown(TrailerSlectionPanel, true);
    SetShown(Camera360Panel, false);
    SetShown(FixedCamera, true);
    SetShown(Camera360Cam, false);
  } else if (name == "Trailers") {
    SetShown(VehiclesHolder, true);
    SetShown(TrailersHolder, false);
    SetShown(MainScreenPanel, true);
    SetShown(TrailerSlectionPanel, false);
  }
}

void GamePlayUIController::TimeLineOnFrontCanvas() {
  // The end of an intro that played through. The intro's own objects go and the truck on the stage
  // takes the place of IntroTruck, which is why the two are switched together.
  SetShown(FrontCanvas, true);
  SetShown(TimeLineObj, false);
  SetShown(IntroTruck, false);
  if (TruckShowing >= 0 && TruckShowing < static_cast<int>(Trucks.size()))
    SetShown(Trucks[static_cast<size_t>(TruckShowing)], true);
  SetShown(SkipIntroBtn, false);
  SetGraphicsProfile();
  // The intro's high shadows end; ChangeShadows(0) then puts the stored choice back.
  RenderSettings s = GraphicsSettings::Current();
  s.shadows = ShadowQuality::Off;
  GraphicsSettings::Set(s);
  ChangeShadows(0);
  ChangeAntiAliasing(0);
  ChangeCameraFar(0);
  SetSettings();
  TracePanel("IntroEnd");
}

void GamePlayUIController::SkipIntro() {
  SetShown(FrontCanvas, true);
  SetShown(TimeLineObj, false);
  // The cameras are switched by hand on this path: Camera1 and Camera2 go off and RotateCamera
  // comes on. TimeLineOnFrontCanvas does not touch them, and in turn applies the graphics
  // settings, which this method leaves alone.
  SetShown(Camera1, false);
  SetShown(Camera2, false);
  SetShown(RotateCamera, true);
  SetShown(IntroTruck, false);
  if (TruckShowing >= 0 && TruckShowing < static_cast<int>(Trucks.size()))
    SetShown(Trucks[static_cast<size_t>(TruckShowing)], true);
  SetShown(SkipIntroBtn, false);
  TracePanel("IntroSkipped");
}

void GamePlayUIController::PlayHorn() {
  if (HornsClips.empty() || !HornAudioSource) return;
  // The index is brought into range before use rather than after the increment below. With 3 clips
  // the presses play 0, 1, 2, then the index 3 is set back to 0. The early return above guarantees
  // that clip 0 exists.
  if (CurrentHorn >= static_cast<int>(HornsClips.size()) || CurrentHorn < 0) CurrentHorn = 0;
  // The source is stopped before its clip is replaced, so a quick second press cuts off the horn
  // still sounding and starts the next one from its beginning.
  HornAudioSource->Stop();
  HornAudioSource->clip = HornsClips[static_cast<size_t>(CurrentHorn)];
  HornAudioSource->Play();
  Trace::Emit("horn", {{"clip", CurrentHorn}});
  ++CurrentHorn;
}

void GamePlayUIController::HiddenGold() {
  ++hiddentap;
  // The test is for equality, not for at least 15: the first 14 taps only count, the 15th pays,
  // and the 16th and later ones pass by because the counter has moved on.
  if (hiddentap != 15) return;
  try {
    GameController& gc = GameController::Instance();
    gc.SetTotalCash(gc.GetTotalCash() + 150000);
  } catch (const SaveFileError& e) {
    Log::Error(std::string("hidden cash: ") + e.what());
    return;
  }
  UpdateCash();
}

void GamePlayUIController::FreeCash() {
  MenuSfx("BtnClick");
  // The purpose is noted before the ad is requested, so it is already in place when the result
  // comes in. FreeGoldRewardedOrNotCo clears it once the result has been handled.
  GameController::RewardedAdFor = "MainFreeCash";
  AdsManager::Instance().ShowRewardedVideoAd();
}

void GamePlayUIController::FreeGoldRewardedOrNot(bool isrewarded) {
  // The result has to be shown for a while and then hidden, which takes a waiting sequence; this
  // plain method lets callers outside start it without handling a Sequence.
  StartSequence("FreeGoldRewardedOrNot", FreeGoldRewardedOrNotCo(isrewarded));
}

Sequence GamePlayUIController::FreeGoldRewardedOrNotCo(bool isrewarded) {
  std::string title, description;
  if (isrewarded) {
    MenuSfx("Achievement");
    try {
      GameController& gc = GameController::Instance();
      // The reward is saved before the title and text are set. If saving fails, the sequence ends
      // in the handler below and no panel announces bricks that were not credited.
      gc.SetTotalCash(gc.GetTotalCash() + 25);
    } catch (const SaveFileError& e) {
      Log::Error(std::string("free cash: ") + e.what());
      co_return;
    }
    UpdateCash();
    // The 25 in the text below is written out separately from the amount added above, so the two
    // have to be changed together.
    title = "CONGRATULATIONS";
    description = "25 GOLD BRICKS REWARDED";
  } else {
    MenuSfx("Error");
    title = "ERROR";
    description = "- AD SKIPPED OR NOT AVAILABLE\n- CHECK INTERNET CONNECTION";
  }
  GameController::RewardedAdFor = "";
  if (RewardedOrNotPanelTitleText) RewardedOrNotPanelTitleText->SetText(title);
  if (RewardedOrNotPanelDesText) RewardedOrNotPanelDesText->SetText(description);
  SetShown(RewardedOrNotPanel, true);
  // The wait is in real time, so the panel closes after two seconds even while the game clock is
  // stopped.
  co_await WaitForSecondsRealtime(2.0f);
  SetShown(RewardedOrNotPanel, false);
}

void GamePlayUIController::PlaylistBtnClick(const std::string& function) {
  // The qualified name calls the free function with this menu's two buttons. Without game:: the
  // member would be found instead and the three arguments would not fit it.
  game::PlaylistBtnClick(function, PlayingBtn, StopedBtn);
}

}  // namespace dm::game
