#pragma once
// The ad service: rewarded videos whose outcome is handed, by the purpose
// in GameController::RewardedAdFor, to the controller of the screen that
// asked; the player's ad-personalisation choice ("Gdpr") in every request;
// and the continue hook the menu and the drive wait on (it releases at once).
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/type_registry.h"
#include "packages/ads/ads.h"

namespace dm::game {

class AdsManager : public Component {
  DM_COMPONENT(AdsManager)
 public:
  static void Register(TypeBuilder<AdsManager>& t);

  std::string RewardedVideoId;
  ads::RewardBasedVideoAd* rewardBasedVideo = nullptr;
  GameObject* AdMayAppearPanel = nullptr;
  bool IsMoveOn = false;

  static AdsManager& Instance();
  static bool HasInstance();

  void Awake() override;
  void OnDestroy() override;

  void ShowRewardedVideoAd();
  void RewardedVideoAdResult(bool result);
  void RequestRewardBasedVideo();
  ads::AdRequest CreateAdRequest() const;
  void ShowInterstitial();
  void AfterAd();
  bool MoveOnAfterAd() const { return IsMoveOn; }

  void HandleRewardBasedVideoLoaded() {}
  void HandleRewardBasedVideoFailedToLoad(const std::string&) {}
  void HandleRewardBasedVideoOpened() {}
  void HandleRewardBasedVideoStarted() {}
  void HandleRewardBasedVideoRewarded(const ads::Reward& reward);
  void HandleRewardBasedVideoClosed() {}
  void HandleRewardBasedVideoLeftApplication() {}

 private:
  Sequence RewardedVideoAdHandler();
  bool isgoneforad = false;
  int i = 0;
  static AdsManager* instance_;
};

// A promotion tile: opens its link once, then never shows again.
class InGameAd : public Component {
  DM_COMPONENT(InGameAd)
 public:
  static void Register(TypeBuilder<InGameAd>& t);
  std::string AdName;
  std::string AdLink;
  void Awake() override;
  void OpenAd();
};

void RegisterRewardTypes();

}  // namespace dm::game
