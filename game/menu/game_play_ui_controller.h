#pragma once
// The main menu's controller: owns every panel of the scene "GamePlay" and
// handles every menu button. Its work is split by screen:
//   menu_navigation.cpp  set-up, panels, back buttons, cash, horn, free cash
//   menu_startup.cpp     the loading panel and the intro
//   menu_profile.cpp     the driver profile
//   menu_garage.cpp      browsing, buying and selecting trucks, the 360° view
//   menu_job.cpp         trailer, pick-up, destination, the step into a drive
// and the settings panel in its base class (menu_settings.h).
//
// Every object it uses is set in the scene; a missing one is skipped, so a
// reduced test scene works with the handlers it needs.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/ui/sprite.h"
#include "game/menu/menu_settings.h"

namespace dm {
class AudioSource;
class Button;
class Image;
class InputField;
class Slider;
class Text;
}  // namespace dm

namespace dm::game {

class GamePlayUIController final : public MenuSettings {
  DM_COMPONENT(GamePlayUIController)
 public:
  static void Register(TypeBuilder<GamePlayUIController>& t);

  // --- Panels and stage objects -------------------------------------------
  GameObject* MainScreenPanel = nullptr;
  GameObject* PlayerProfilePanel = nullptr;
  GameObject* SettingsPanel = nullptr;
  GameObject* TruckUpgradePanel = nullptr;
  GameObject* FeedbackPanel = nullptr;
  GameObject* DailyRewardPanel = nullptr;
  GameObject* TrailerSlectionPanel = nullptr;
  GameObject* LocationPanel = nullptr;
  GameObject* DestinationPanel = nullptr;
  GameObject* VehiclesHolder = nullptr;
  GameObject* TrailersHolder = nullptr;
  std::vector<GameObject*> Trailers;
  GameObject* Camera360Panel = nullptr;
  GameObject* Camera360CanvasHolder = nullptr;
  GameObject* Camera360Cam = nullptr;
  GameObject* FixedCamera = nullptr;
  GameObject* NotEnoughCurrenyObj = nullptr;
  GameObject* RewardedOrNotPanel = nullptr;
  Text* RewardedOrNotPanelTitleText = nullptr;
  Text* RewardedOrNotPanelDesText = nullptr;
  GameObject* FrontCanvas = nullptr;
  GameObject* TimeLineObj = nullptr;
  GameObject* IntroTruck = nullptr;
  GameObject* SkipIntroBtn = nullptr;
  GameObject* Camera1 = nullptr;
  GameObject* Camera2 = nullptr;
  GameObject* RotateCamera = nullptr;
  std::vector<Text*> TotalCashText;
  GameObject* VehicleNoti = nullptr;
  GameObject* SettingNoti = nullptr;
  GameObject* FeedbackNoti = nullptr;
  std::vector<AudioClipPtr> HornsClips;
  AudioSource* HornAudioSource = nullptr;
  GameObject* PlayingBtn = nullptr;
  GameObject* StopedBtn = nullptr;
  // Where the mail button writes to (configuration).
  std::string FeedbackMailAddress = "feedback@quillmarsh.example";

  // --- Start-up -----------------------------------------------------------
  GameObject* LoadingPanel = nullptr;
  Text* LoadingPanelText = nullptr;
  Slider* LoadingSlider = nullptr;
  GameObject* FadeCanvas = nullptr;
  GameObject* FreeLookCameraObj = nullptr;

  // --- Profile ------------------------------------------------------------
  GameObject* FirstTimeProfile = nullptr;
  GameObject* SecondTimeProfile = nullptr;
  GameObject* CreateObj = nullptr;
  GameObject* EditProfile = nullptr;
  GameObject* SubmitObj = nullptr;
  GameObject* CancelObj = nullptr;
  GameObject* ProfileBackBtn = nullptr;
  InputField* PlayerNameInputField = nullptr;
  InputField* PlayerCompanyNameInputField = nullptr;
  Button* MaleBtn = nullptr;
  Button* FemaleBtn = nullptr;
  Button* EngLangBtn = nullptr;
  Button* HindiLangBtn = nullptr;
  Button* UrduLangBtn = nullptr;
  Button* ArabicLangBtn = nullptr;
  Button* ChineseLangBtn = nullptr;
  Image* PlayerProfileFrontPicture = nullptr;
  Image* PlayerCountryProfileFrontPicture = nullptr;
  Image* PlayerCompanyProfileFrontPicture = nullptr;
  GameObject* PlayerProfilePicturesHolder = nullptr;
  GameObject* PlayerCompanyProfilePicturesHolder = nullptr;
  GameObject* PlayerCountryProfilePicturesHolder = nullptr;
  std::vector<Button*> PlayerProfilePicturesBtns;
  std::vector<Button*> PlayerCompanyProfilePicturesBtns;
  std::vector<Button*> PlayerCountryProfilePicturesBtns;
  Text* PlayerNameMain = nullptr;
  Image* PlayerLogoMain = nullptr;

  // Committed profile values (saved and shown) and the working copies the
  // controls change.
  std::string PlayerNameTextForSubmit, PlayerGenderForSubmit, PlayComapanyNameTextForSubmit, LanguageNameForSubmit;
  int PlayerCurrentImageNumber = 1, PlayerCompanyCurrentImageNumber = 1, PlayerCountryCurrentImageNumber = 1;
  std::string PlayerNameTextTemp = "Player Name";
  std::string PlayComapanyNameTextTemp = "Company Name";
  std::string LanguageNameTemp = "English";
  std::string PlayerGenderTemp = "Male";
  int PlayerCurrentImageNumberTemp = 1, PlayerCompanyCurrentImageNumberTemp = 1,
      PlayerCountryCurrentImageNumberTemp = 1;
  bool iscreated = false;

  // --- Garage -------------------------------------------------------------
  std::vector<GameObject*> Trucks;
  std::vector<bool> TrucksUnlockedOrNot;
  std::vector<int> TruckUnlockedCashPrice;
  std::vector<float> TruckWeight, TruckSpeed, TruckTorque, TruckRpm, TruckFuelCapacity;
  Text* TruckWeightText = nullptr;
  Text* TruckSpeedText = nullptr;
  Text* TruckTorqueText = nullptr;
  Text* TruckRpmText = nullptr;
  Text* TruckFuelCapacityText = nullptr;
  Slider* TruckWeightSlider = nullptr;
  Slider* TruckSpeedSlider = nullptr;
  Slider* TruckTorqueSlider = nullptr;
  Slider* TruckRpmSlider = nullptr;
  Slider* TruckFuelCapacitySlider = nullptr;
  Text* CurrentTruckNmbrText = nullptr;
  GameObject* SelectTruckObj = nullptr;
  GameObject* SelectedTruckObj = nullptr;
  GameObject* BuyWithCashObj = nullptr;
  GameObject* FooterChangeAndUpgradeTruck = nullptr;
  GameObject* FooterChangeTruck = nullptr;
  Text* NotEnoughCurrencyText = nullptr;

  // --- Job set-up ---------------------------------------------------------
  GameObject* SearchingJobPanel = nullptr;
  GameObject* JobSearchObj = nullptr;
  GameObject* MainEnvirnment = nullptr;
  GameObject* LocationSelectedBtn = nullptr;
  GameObject* DestinationSelectedBtn = nullptr;
  std::vector<Button*> StartingLocationBtns;
  std::vector<Button*> DestinationLocationBtns;
  std::vector<GameObject*> StartingLocationHighlighting;
  std::vector<GameObject*> DestinationLocationHighlighting;

  // --- Working values -----------------------------------------------------
  int TruckShowing = 0;
  int CurrentHorn = 0;
  int hiddentap = 0;
  std::string Camera360callFrom = "None";
  std::string StartingLocation = "None";
  std::string DestinationLocation = "None";
  int CurrentTrailer = 1;

  void Awake() override;

  // Navigation (each plays the click first unless noted).
  void OnSettingsClick();
  void OnFeedbackClick();
  void OnGarageClick();
  void OnNextClick();
  void OpenDailyRewards();
  void GiveFeedback();
  void OpenGenericShare();
  void OnMoreGamesClick();
  void OpenPrivacy();
  void OpenMail();
  void Gdpr(const std::string& RelevantOrIrrelevant);
  void QuitGame();
  void BackFrom(const std::string& name);
  void PlayHorn();    // no click
  void HiddenGold();  // no click
  void FreeCash();
  void SkipIntro();                                    // no click
  void PlaylistBtnClick(const std::string& function);  // no click
  void UpdateCash();
  void TimeLineOnFrontCanvas();
  // Started by the ad service with the video's result.
  void FreeGoldRewardedOrNot(bool isrewarded);

  // Start-up.
  Sequence LoadGameAssets();

  // Profile.
  void OpenPlayerProfileFromMain();
  void FillProfile();
  void ProfileState(const std::string& state);
  void SelectGender(const std::string& gender);
  void SelectLanguage(const std::string& LangName);
  void AdjustLanguageBtns(bool IsEng, bool IsHindi, bool IsUrdu, bool IsArabic, bool IsChinese);
  void GetPlayerNameText(const std::string& PlayerName);
  void GetPlayerCompanyNameText(const std::string& PlayerCompanyName);
  void OpenPlayerProfilePictures();
  void SetThisPlayerProfilePicture(int number);
  void PlayerImageFromGallery(SpriteRef imagefromgallery);
  void OpenPlayerCompnayProfilePictures();
  void SetThisPlayerCompanyProfilePicture(int number);
  void OpenPlayerCountryProfilePictures();
  void SetThisPlayerCountryProfilePicture(int number);
  // Closes an open picture chooser without choosing (its back button).
  void CloseProfilePictures();
  void OnEditProfileClicked();
  void OnProfileCancel();
  void CreateProfile();

  // Garage.
  void TruckProperties();
  void TOnChangeTruckClick();
  void TOnUpgradeTruckClick();
  void TTakeScreenshotOfTruck();
  void TViewTrucks(int LeftOrRight);
  void TSelectThisTruck();
  void TPurchaseThisTruckWithCash();
  void NotEnoughCurrency(const std::string& message);
  void Show360Camera(const std::string& callfrom);

  // Job set-up.
  void SelectTrailer(int leftright);
  void SelectTrailerAndGo();
  void SelectLocation(const std::string& obj);
  void LocationSelected();
  void SelectDestination(const std::string& obj);
  void DestinationSelected();
  void LetsPlay();
  void BackToMain();
  Sequence GoingInPlayModeCo();

 private:
  void ShowDriverPicture();
  void RebuildGalleryPicture();
  void ShowCompanyAndCountryPictures();
  Sequence FreeGoldRewardedOrNotCo(bool isrewarded);
};

// Shows or hides an object that may be missing from a reduced scene.
void SetShown(GameObject* object, bool shown);
// Plays a menu sound effect through the sound service.
void MenuSfx(const std::string& name);

}  // namespace dm::game
