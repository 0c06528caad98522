/*
 * Runs rewarded-video attempts, passes their results to the screen that asked, and lets code
 * waiting on an interstitial go on at once. Awake ties the SDK's callbacks to a single instance
 * that outlives scene loads, and starts loading a video. ShowRewardedVideoAd starts a timed
 * sequence that either shows a loaded video or reports failure; a failed attempt and an earned
 * reward meet in RewardedVideoAdResult. That method picks the receiver from
 * GameController::RewardedAdFor, so the purpose has to be set before the result arrives. InGameAd
 * stands apart and keeps its clicked state in the preferences.
 */
#include "game/rewards/ads_manager.h"

#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/os/open_url.h"
#include "engine/prefs/prefs.h"
#include "game/game_state/game_controller.h"
#include "game/game_state/preference_keys.h"
#include "game/rewards/house_video.h"

namespace dm::game {

AdsManager* AdsManager::instance_ = nullptr;

void AdsManager::Register(TypeBuilder<AdsManager>& t) {
  t.Field("RewardedVideoId", &AdsManager::RewardedVideoId);
  t.Field("AdMayAppearPanel", &AdsManager::AdMayAppearPanel);
  t.Field("IsMoveOn", &AdsManager::IsMoveOn);
  t.Handler("ShowRewardedVideoAd", &AdsManager::ShowRewardedVideoAd);
  t.Handler("RewardedVideoAdResult", &AdsManager::RewardedVideoAdResult);
  t.Handler("RequestRewardBasedVideo", &AdsManager::RequestRewardBasedVideo);
  t.Handler("ShowInterstitial", &AdsManager::ShowInterstitial);
  t.Handler("AfterAd", &AdsManager::AfterAd);
}

void InGameAd::Register(TypeBuilder<InGameAd>& t) {
  t.Field("AdName", &InGameAd::AdName);
  t.Field("AdLink", &InGameAd::AdLink);
  t.Handler("OpenAd", &InGameAd::OpenAd);
}

void RegisterRewardTypes() {
  TypeRegistry::Instance().Register<AdsManager>();
  TypeRegistry::Instance().Register<InGameAd>();
  TypeRegistry::Instance().Register<HouseVideoCard>();
}

bool AdsManager::HasInstance() { return instance_ != nullptr; }

// Creates the service on first use. It counts on AddComponent running Awake before it returns,
// because Awake is what sets instance_.
AdsManager& AdsManager::Instance() {
  if (!instance_) World::Current().CreateObject("AdsManager").AddComponent<AdsManager>();
  return *instance_;
}

void AdsManager::Awake() {
  // A second manager removes its whole object and leaves before the callbacks below are touched,
  // so the first one stays wired to the SDK.
  if (instance_ && instance_ != this) {
    World::Current().DestroyImmediate(gameObject());
    return;
  }
  instance_ = this;
  World::Current().KeepAcrossLoads(gameObject());
  if (!Prefs::HasKey("Gdpr")) Prefs::SetString("Gdpr", "ShowRelevant");
  ads::MobileAds::Initialize([] {});
  rewardBasedVideo = &ads::RewardBasedVideoAd::Instance();
  rewardBasedVideo->OnAdLoaded = [this] { HandleRewardBasedVideoLoaded(); };
  rewardBasedVideo->OnAdFailedToLoad = [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); };
  rewardBasedVideo->OnAdOpening = [this] { HandleRewardBasedVideoOpened(); };
  rewardBasedVideo->OnAdStarted = [this] { HandleRewardBasedVideoStarted(); };
  rewardBasedVideo->OnAdRewarded = [this](const ads::Reward& r) { HandleRewardBasedVideoRewarded(r); };
  rewardBasedVideo->OnAdClosed = [this] { HandleRewardBasedVideoClosed(); };
  rewardBasedVideo->OnAdLeavingApplication = [this] { HandleRewardBasedVideoLeftApplication(); };
  RequestRewardBasedVideo();
}

void AdsManager::OnDestroy() {
  // A duplicate removed in Awake can also end up here; without this check it would clear the live
  // instance and its callbacks.
  if (instance_ != this) return;
  instance_ = nullptr;
  // The SDK object outlives us: it must not call into a destroyed service.
  if (rewardBasedVideo) {
    rewardBasedVideo->OnAdLoaded = nullptr;
    rewardBasedVideo->OnAdFailedToLoad = nullptr;
    rewardBasedVideo->OnAdOpening = nullptr;
    rewardBasedVideo->OnAdStarted = nullptr;
    rewardBasedVideo->OnAdRewarded = nullptr;
    rewardBasedVideo->OnAdClosed = nullptr;
    rewardBasedVideo->OnAdLeavingApplication = nullptr;
  }
}

ads::AdRequest AdsManager::CreateAdRequest() const {
  if (Prefs::GetString("Gdpr") == "ShowRelevant")
    return ads::AdRequest::Builder()
        .SetBirthday({1985, 1, 1})
        .TagForChildDirectedTreatment(false)
        .AddExtra("max_ad_content_rating", "MA")
        .Build();
  // Any other stored choice gets the npa flag, which asks for non-personalised ads.
  return ads::AdRequest::Builder().AddExtra("npa", "1").Build();
}

void AdsManager::RequestRewardBasedVideo() {
  if (rewardBasedVideo) rewardBasedVideo->LoadAd(CreateAdRequest(), RewardedVideoId);
}

void AdsManager::ShowRewardedVideoAd() { StartSequence("RewardedVideoAdHandler", RewardedVideoAdHandler()); }

Sequence AdsManager::RewardedVideoAdHandler() {
  isgoneforad = false;
  // Two tries, one second apart: not loaded after 1 s, request and i = 1; not loaded after 2 s,
  // request and i = 2, which ends the loop and reports false. The second request can still serve
  // the next attempt.
  i = 0;
  // Real-time waits: a paused game does not hold the attempt up.
  for (;;) {
    co_await WaitForSecondsRealtime(1.0f);
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
      isgoneforad = true;
      rewardBasedVideo->Show();
      co_return;
    }
    RequestRewardBasedVideo();
    ++i;
    if (i >= 2) break;
  }
  if (!isgoneforad) RewardedVideoAdResult(false);
}

void AdsManager::HandleRewardBasedVideoRewarded(const ads::Reward&) {
  RewardedVideoAdResult(true);
  // The video just shown is used up, so another is loaded for the next attempt.
  RequestRewardBasedVideo();
}

namespace {
// Hands the result to the first active controller of that type, through its
// registered one-flag handler; dropped when that screen is not loaded.
void HandTo(const char* type, const char* handler, bool result) {
  Component* receiver = World::Current().FindFirst(type);
  const TypeInfo* info = TypeRegistry::Instance().Find(type);
  const HandlerInfo* h = info ? info->Handler(handler) : nullptr;
  // A handler registered with another argument kind would not fit the flag built below, so the
  // result is dropped.
  if (!receiver || !h || h->arg != ArgKind::Bool) return;
  HandlerArg arg;
  arg.kind = ArgKind::Bool;
  arg.flag = result;
  InvokeHandler(*h, receiver, arg);
}
}  // namespace

// An unknown purpose is traced and goes no further. The two cash purposes share a handler name but
// differ in the screen that gets it.
void AdsManager::RewardedVideoAdResult(bool result) {
  const std::string& purpose = GameController::RewardedAdFor;
  Trace::Emit("ad", {{"what", "result"}, {"value", result}, {"for", purpose}});
  if (purpose == "MainFreeCash")
    HandTo("GamePlayUIController", "FreeGoldRewardedOrNot", result);
  else if (purpose == "PlayFreeCash")
    HandTo("PlayController", "FreeGoldRewardedOrNot", result);
  else if (purpose == "TollGateTax")
    HandTo("PlayController", "TollGateTaxPaidOrNotCo", result);
}

void AdsManager::ShowInterstitial() { AfterAd(); }

void AdsManager::AfterAd() {
  if (AdMayAppearPanel) AdMayAppearPanel->SetActive(false);
  IsMoveOn = true;
}

void InGameAd::Awake() {
  const std::string key = AdClickedKey(AdName);
  if (!Prefs::HasKey(key)) Prefs::SetString(key, "No");
  if (Prefs::GetString(key) == "Yes") World::Current().DestroyImmediate(gameObject());
}

void InGameAd::OpenAd() {
  // Stored as well as hidden: SetActive below covers this visit, while Awake reads the stored
  // value later and removes the tile.
  Prefs::SetString(AdClickedKey(AdName), "Yes");
  Os::OpenUrl(AdLink);
  gameObject().SetActive(false);
}

}  // namespace dm::game
