/*
 * Simulates a rewarded video without a network. LoadAd records a due time, BeginFrame turns it
 * into a loaded or failed event once real time reaches it, and Show uses up the loaded video and
 * hands playback to the current AdsSdk, whose Finish raises the closing events. The ad object's
 * loaded, loading and showing flags are shared by both classes.
 */
#include "packages/ads/ads.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"

namespace dm::ads {

namespace {
AdsSdk* gSdk = nullptr;

nlohmann::json Describe(const AdRequest& r) {
  nlohmann::json extras = nlohmann::json::object();
  for (auto& [k, v] : r.extras()) extras[k] = v;
  nlohmann::json j = {{"extras", extras}};
  if (r.birthday())
    j["birthday"] = std::to_string(r.birthday()->year) + "-" + std::to_string(r.birthday()->month) + "-" +
                    std::to_string(r.birthday()->day);
  if (r.childDirected()) j["childDirected"] = *r.childDirected();
  return j;
}

void Emit(const char* what, nlohmann::json extra = nlohmann::json::object()) {
  extra["what"] = what;
  Trace::Emit("ad", extra);
}

template <class F, class... A>
void Fire(const F& f, A&&... a) {
  // An empty slot is skipped, because calling an empty std::function throws.
  if (f) f(std::forward<A>(a)...);
}
}  // namespace

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
  static RewardBasedVideoAd ad;
  return ad;
}

void MobileAds::Initialize(const std::function<void()>& done) {
  if (done) done();
}

void RewardBasedVideoAd::LoadAd(const AdRequest& request, const std::string& adUnitId) {
  lastRequest_ = request;
  nlohmann::json j = Describe(request);
  j["unit"] = adUnitId;
  Emit("request", j);
  // A repeated request is still traced and kept as lastRequest_, but it does not move the due
  // time.
  if (loaded_ || loading_) return;  // one video at a time
  loading_ = true;
  const float delay = gSdk ? gSdk->loadDelay_ : 0.5f;
  loadDueAt_ = Time::RealtimeSinceStartup() + static_cast<double>(delay);
}

void RewardBasedVideoAd::Show() {
  if (!loaded_ || showing_) return;
  // The flags change before the events fire, so a handler that calls Show again returns at once,
  // while one that calls LoadAd starts the next load.
  loaded_ = false;
  showing_ = true;
  Emit("show");
  Fire(OnAdOpening);
  Fire(OnAdStarted);
  if (gSdk) {
    gSdk->StartShow(*this);
  } else {
    showing_ = false;
    Fire(OnAdClosed);
  }
}

AdsSdk::AdsSdk(Fill fill, float loadDelaySeconds, float videoSeconds)
    : fill_(fill), loadDelay_(loadDelaySeconds), videoSeconds_(videoSeconds), previous_(gSdk) {
  // The destructor puts previous_ back, so nested instances must be destroyed in reverse order of
  // construction.
  gSdk = this;
  // A new run of the SDK starts with no video loaded, loading or showing.
  RewardBasedVideoAd& ad = RewardBasedVideoAd::Instance();
  ad.loaded_ = ad.loading_ = ad.showing_ = false;
}

AdsSdk::~AdsSdk() { gSdk = previous_; }
AdsSdk* AdsSdk::Current() { return gSdk; }

void AdsSdk::Finish(bool watched) {
  RewardBasedVideoAd& ad = RewardBasedVideoAd::Instance();
  ad.showing_ = false;
  if (watched) {
    Emit("rewarded");
    Fire(ad.OnAdRewarded, Reward{});
  }
  Emit("closed");
  Fire(ad.OnAdClosed);
}

void AdsSdk::StartShow(RewardBasedVideoAd&) {
  if (presenter_)
    presenter_->Present(videoSeconds_, [this](bool watched) { Finish(watched); });
  else
    unseenEndsAt_ = Time::RealtimeSinceStartup() + static_cast<double>(videoSeconds_);
}

void AdsSdk::BeginFrame() {
  RewardBasedVideoAd& ad = RewardBasedVideoAd::Instance();
  const double now = Time::RealtimeSinceStartup();
  if (ad.loading_ && now + 1e-6 >= ad.loadDueAt_) {
    // Cleared before the events, so a failure handler may call LoadAd again at once.
    ad.loading_ = false;
    if (fill_ == Fill::Available) {
      ad.loaded_ = true;
      Emit("load", {{"ok", true}});
      Fire(ad.OnAdLoaded);
    } else {
      Emit("load", {{"ok", false}});
      Fire(ad.OnAdFailedToLoad, std::string("No fill"));
    }
  }
  if (unseenEndsAt_ >= 0.0 && now + 1e-6 >= unseenEndsAt_) {
    // Reset before Finish, so a handler that starts another unseen video keeps its new end time.
    unseenEndsAt_ = -1.0;
    Finish(true);
  }
}

}  // namespace dm::ads
