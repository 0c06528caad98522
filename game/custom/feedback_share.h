#pragma once
// The way out of the game to outside places: the game's store page (rate
// and review), the developer's store page (more games), the privacy policy
// page, and sharing a ready-made message. It only builds links and the share
// intent; the operating system opens them (engine/os). One instance, reached
// through Instance(), kept across scene loads; a copy a later scene brings
// along destroys itself at creation.
//
// The scene sets the real values; the defaults below are placeholders, so a
// service made on demand (no scene copy yet) still works, visibly unset.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/os/share.h"

namespace dm::game {

class FeedbackMoreGamesGenericShareManager : public Component {
  DM_COMPONENT(FeedbackMoreGamesGenericShareManager)
 public:
  static void Register(TypeBuilder<FeedbackMoreGamesGenericShareManager>& t);

  std::string FeedbackAndroidPackageName = "Package Name e.g 'com.quillmarsh'";
  std::string DeveloperPageLinkAndroid = "https://play.google.com/store/apps/dev?id=quillmarsh";
  std::string GameTitleAndroid = "'Game Title' Here For Generic Share";
  std::string GameSubjectAndroid = "'Game Subject' For Generic Share";
  std::string GameMessageToShareAndroid = "Message + Game Link";
  std::string PrivacyPolicyWebLink;

  // The live service; made on a new object "FeedbackMoreGamesGenericShareManager"
  // (placeholder values) when there is none.
  static FeedbackMoreGamesGenericShareManager& Instance();
  static bool HasInstance();

  void Awake() override;
  void OnDestroy() override;

  // The game's store page, with "id" = FeedbackAndroidPackageName.
  void OpenFeedback();
  void OpenMoreGames();
  void OpenPrivacyPolicy();
  // Shares GameMessageToShareAndroid; on the desktop it is copied to the
  // clipboard and a short notice says so.
  void OpenShareIt();

  // The link OpenFeedback opens.
  std::string FeedbackLink() const;
  // The share intent OpenShareIt hands to the platform: ACTION_SEND,
  // "text/plain", and EXTRA_SUBJECT, EXTRA_TITLE, EXTRA_TEXT in that order.
  ShareIntent BuildShareIntent() const;
  // What the last share put on the clipboard (for scripts).
  std::string ClipboardText() const;

 private:
  void TakeConfigurationFrom(const FeedbackMoreGamesGenericShareManager& scene);
  bool madeOnDemand_ = false;
  static FeedbackMoreGamesGenericShareManager* instance_;
};

}  // namespace dm::game
