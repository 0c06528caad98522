#pragma once
// Sharing a ready-made message with another app. The game describes the
// share as an Android intent (action, MIME type, extras in order) and hands
// it over here; what happens to it is the platform's business:
//  - Android: the intent goes to the system's share activity (that backend
//    belongs to the Android build and is not part of this desktop build);
//  - desktop (this build): there is no share sheet, so the intent's text
//    (EXTRA_TEXT) is copied to the clipboard for the player to paste.
#include <string>
#include <utility>
#include <vector>

namespace dm {

struct ShareIntent {
  // Android's constant values, as putExtra and setAction take them.
  static constexpr const char* kActionSend = "android.intent.action.SEND";
  static constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
  static constexpr const char* kExtraTitle = "android.intent.extra.TITLE";
  static constexpr const char* kExtraText = "android.intent.extra.TEXT";

  std::string action;
  std::string type;
  // In the order they were put; a repeated name keeps its first place.
  std::vector<std::pair<std::string, std::string>> extras;

  void PutExtra(const std::string& name, const std::string& value);
  // The value of an extra, or null when the intent has none of that name.
  const std::string* Extra(const std::string& name) const;
};

enum class ShareOutcome {
  SentToSystem,  // a share sheet took it
  Copied,        // the message is on the clipboard
  Failed,        // nothing happened (logged)
};

class Share {
 public:
  static ShareOutcome Send(const ShareIntent& intent);
};

}  // namespace dm
