/*
 * Records each share in the trace, then puts its text extra on the clipboard.
 */
#include "engine/os/share.h"

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/os/clipboard.h"

namespace dm {

void ShareIntent::PutExtra(const std::string& name, const std::string& value) {
  for (auto& [key, old] : extras)
    if (key == name) {
      old = value;  // Android's putExtra replaces a value of the same name
      return;
    }
  extras.emplace_back(name, value);
}

// The pointer leads into extras, so a later PutExtra may leave it dangling.
const std::string* ShareIntent::Extra(const std::string& name) const {
  for (const auto& [key, value] : extras)
    if (key == name) return &value;
  return nullptr;
}

ShareOutcome Share::Send(const ShareIntent& intent) {
  nlohmann::json extras = nlohmann::json::array();
  // Pairs in an array keep the extras' order, which a JSON object would sort by name.
  for (const auto& [key, value] : intent.extras) extras.push_back({key, value});
  Trace::Emit("share", {{"action", intent.action}, {"type", intent.type}, {"extras", extras}});
  const std::string* text = intent.Extra(ShareIntent::kExtraText);
  // An empty text extra still counts as present and is copied.
  if (intent.action != ShareIntent::kActionSend || !text) {
    Log::Warning("Share: only \"" + std::string(ShareIntent::kActionSend) +
                 "\" with a text extra can be shared on this platform; nothing was shared");
    return ShareOutcome::Failed;
  }
  return Clipboard::SetText(*text) ? ShareOutcome::Copied : ShareOutcome::Failed;
}

}  // namespace dm
