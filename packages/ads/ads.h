#pragma once
// The ads SDK stand-in: initialisation, ad requests built with a birthday,
// a child-directed flag and extras, and the one rewarded-video object with
// load, is-loaded, show and its seven events. It never touches the network:
// with ads "available" a load completes after a short real-time delay and
// showing plays our own house video (a full-screen card about the game's
// trucks, drawn by whoever installs a presenter); with "none" every load
// fails for want of fill.
//
// Everything runs on the main thread; AdsSdk is the engine system that
// moves pending loads and the playing video along each frame.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/engine.h"

namespace dm::ads {

struct Date {
  int year = 0, month = 0, day = 0;
};

class AdRequest {
 public:
  class Builder;
  const std::map<std::string, std::string>& extras() const { return extras_; }
  const std::optional<Date>& birthday() const { return birthday_; }
  const std::optional<bool>& childDirected() const { return childDirected_; }

 private:
  std::map<std::string, std::string> extras_;
  std::optional<Date> birthday_;
  std::optional<bool> childDirected_;
};

class AdRequest::Builder {
 public:
  Builder& AddExtra(const std::string& key, const std::string& value) {
    request_.extras_[key] = value;
    return *this;
  }
  Builder& SetBirthday(const Date& birthday) {
    request_.birthday_ = birthday;
    return *this;
  }
  Builder& TagForChildDirectedTreatment(bool childDirected) {
    request_.childDirected_ = childDirected;
    return *this;
  }
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

struct Reward {
  std::string type = "coins";
  double amount = 1.0;
};

// Shows the house video and reports how it ended. The default presenter
// (none installed) plays it unseen to the end, which headless runs use.
class VideoPresenter {
 public:
  virtual ~VideoPresenter() = default;
  // `finished(true)` when watched to the end, `finished(false)` when closed early.
  virtual void Present(float seconds, std::function<void(bool watched)> finished) = 0;
};

class RewardBasedVideoAd {
 public:
  static RewardBasedVideoAd& Instance();

  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  bool IsLoaded() const { return loaded_; }
  void Show();

  // The seven events. Each is one slot; subscribing replaces the last.
  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdStarted;
  std::function<void(const Reward&)> OnAdRewarded;
  std::function<void()> OnAdClosed;
  std::function<void()> OnAdLeavingApplication;

  const AdRequest& lastRequest() const { return lastRequest_; }

 private:
  friend class AdsSdk;
  bool loaded_ = false;
  bool loading_ = false;
  bool showing_ = false;
  double loadDueAt_ = 0.0;
  AdRequest lastRequest_;
};

class MobileAds {
 public:
  // Calls `done` once the SDK is ready (at once: nothing to fetch).
  static void Initialize(const std::function<void()>& done);
};

enum class Fill { Available, None };

// The engine system behind the SDK; one per run.
class AdsSdk : public EngineSystem {
 public:
  explicit AdsSdk(Fill fill, float loadDelaySeconds = 0.5f, float videoSeconds = 5.0f);
  ~AdsSdk() override;
  static AdsSdk* Current();

  void SetPresenter(VideoPresenter* presenter) { presenter_ = presenter; }
  Fill fill() const { return fill_; }
  float videoSeconds() const { return videoSeconds_; }

  void BeginFrame() override;

 private:
  friend class RewardBasedVideoAd;
  void StartShow(RewardBasedVideoAd& ad);
  void Finish(bool watched);
  Fill fill_;
  float loadDelay_;
  float videoSeconds_;
  VideoPresenter* presenter_ = nullptr;
  // The unseen video of headless runs: ends at this real time.
  double unseenEndsAt_ = -1.0;
  AdsSdk* previous_ = nullptr;
};

}  // namespace dm::ads
