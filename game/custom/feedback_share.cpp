#include "game/custom/feedback_share.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/os/clipboard.h"
#include "engine/os/open_url.h"
#include "game/custom/feedback_share_notice.h"
#include "game/custom/links.h"

namespace dm::game {

FeedbackMoreGamesGenericShareManager* FeedbackMoreGamesGenericShareManager::instance_ = nullptr;

void FeedbackMoreGamesGenericShareManager::Register(TypeBuilder<FeedbackMoreGamesGenericShareManager>& t) {
  using M = FeedbackMoreGamesGenericShareManager;
  t.Field("FeedbackAndroidPackageName", &M::FeedbackAndroidPackageName);
  t.Field("DeveloperPageLinkAndroid", &M::DeveloperPageLinkAndroid);
  t.Field("GameTitleAndroid", &M::GameTitleAndroid);
  t.Field("GameSubjectAndroid", &M::GameSubjectAndroid);
  t.Field("GameMessageToShareAndroid", &M::GameMessageToShareAndroid);
  t.Field("PrivacyPolicyWebLink", &M::PrivacyPolicyWebLink);
  t.Readout("FeedbackLink", &M::FeedbackLink);
  t.Readout("ClipboardText", &M::ClipboardText);
  t.Handler("OpenFeedback", &M::OpenFeedback);
  t.Handler("OpenMoreGames", &M::OpenMoreGames);
  t.Handler("OpenPrivacyPolicy", &M::OpenPrivacyPolicy);
  t.Handler("OpenShareIt", &M::OpenShareIt);
}

bool FeedbackMoreGamesGenericShareManager::HasInstance() { return instance_ != nullptr; }

FeedbackMoreGamesGenericShareManager& FeedbackMoreGamesGenericShareManager::Instance() {
  if (!instance_) {
    World::Current()
        .CreateObject("FeedbackMoreGamesGenericShareManager")
        .AddComponent<FeedbackMoreGamesGenericShareManager>();
    instance_->madeOnDemand_ = true;
  }
  return *instance_;
}

void FeedbackMoreGamesGenericShareManager::Awake() {
  if (instance_ && instance_ != this) {
    // A service made on demand (say, by the tutorial drive before the menu
    // was ever loaded) has only placeholders: it takes this scene's values
    // before the copy goes, or the placeholders would last the whole run.
    if (instance_->madeOnDemand_) {
      instance_->TakeConfigurationFrom(*this);
      instance_->madeOnDemand_ = false;
    }
    World::Current().DestroyImmediate(gameObject());
    return;
  }
  instance_ = this;
  World::Current().KeepAcrossLoads(gameObject());
}

void FeedbackMoreGamesGenericShareManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void FeedbackMoreGamesGenericShareManager::TakeConfigurationFrom(const FeedbackMoreGamesGenericShareManager& scene) {
  FeedbackAndroidPackageName = scene.FeedbackAndroidPackageName;
  DeveloperPageLinkAndroid = scene.DeveloperPageLinkAndroid;
  GameTitleAndroid = scene.GameTitleAndroid;
  GameSubjectAndroid = scene.GameSubjectAndroid;
  GameMessageToShareAndroid = scene.GameMessageToShareAndroid;
  PrivacyPolicyWebLink = scene.PrivacyPolicyWebLink;
}

std::string FeedbackMoreGamesGenericShareManager::FeedbackLink() const {
  return AppDetailsLink(FeedbackAndroidPackageName);
}

// No address is checked: an empty or placeholder one goes to the opener as it is.
void FeedbackMoreGamesGenericShareManager::OpenFeedback() { Os::OpenUrl(FeedbackLink()); }
void FeedbackMoreGamesGenericShareManager::OpenMoreGames() { Os::OpenUrl(DeveloperPageLinkAndroid); }
void FeedbackMoreGamesGenericShareManager::OpenPrivacyPolicy() { Os::OpenUrl(PrivacyPolicyWebLink); }

ShareIntent FeedbackMoreGamesGenericShareManager::BuildShareIntent() const {
  ShareIntent intent;
  intent.action = ShareIntent::kActionSend;
  intent.type = "text/plain";
  intent.PutExtra(ShareIntent::kExtraSubject, GameSubjectAndroid);
  intent.PutExtra(ShareIntent::kExtraTitle, GameTitleAndroid);
  intent.PutExtra(ShareIntent::kExtraText, GameMessageToShareAndroid);
  return intent;
}

void FeedbackMoreGamesGenericShareManager::OpenShareIt() {
  // No chooser of our own: the platform shows its list of apps (Android) or,
  // on the desktop, puts the message on the clipboard.
  if (Share::Send(BuildShareIntent()) == ShareOutcome::Copied) ShowShareNotice("SHARE MESSAGE COPIED");
}

std::string FeedbackMoreGamesGenericShareManager::ClipboardText() const { return Clipboard::Text(); }

}  // namespace dm::game
