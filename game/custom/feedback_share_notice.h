#pragma once
// A short notice over every scene ("SHARE MESSAGE COPIED"): a small card at
// the bottom of the screen that stays for two real seconds and then fades
// out. Real time, so a paused drive shows it too; it lives across a scene
// change. A new notice replaces one still showing.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace dm {
class Image;
class Text;
}  // namespace dm

namespace dm::game {

class ShareNoticeCard : public Component {
  DM_COMPONENT(ShareNoticeCard)
 public:
  static void Register(TypeBuilder<ShareNoticeCard>& t);
  float shownSeconds = 2.0f;  // fully visible
  float fadeSeconds = 0.5f;   // then fading to nothing
  void Update() override;
  // The current opacity, 1 to 0.
  float Opacity() const { return opacity_; }

 private:
  friend void ShowShareNotice(const std::string& text);
  void Restart(const std::string& text);
  void Apply();
  double startedAt_ = 0.0;
  float opacity_ = 1.0f;
  Image* card_ = nullptr;
  Image* stripe_ = nullptr;
  Text* label_ = nullptr;
};

// Shows (or restarts) the notice with this text; the root object is named
// "ShareNotice".
void ShowShareNotice(const std::string& text);

}  // namespace dm::game
