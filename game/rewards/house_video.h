#pragma once
// Our own "video" for rewarded ads: a full-screen card about the game's
// trucks with a countdown and a close button, drawn over every scene.
// Watching to the end reports watched; the close button reports closed
// early. The countdown runs in real time, so a paused game plays it too.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/type_registry.h"
#include "engine/ui/text.h"
#include "packages/ads/ads.h"

namespace dm::game {

class HouseVideo : public ads::VideoPresenter {
 public:
  void Present(float seconds, std::function<void(bool watched)> finished) override;
};

// Counts the card down and ends it; lives on the card's root object.
class HouseVideoCard : public Component {
  DM_COMPONENT(HouseVideoCard)
 public:
  static void Register(TypeBuilder<HouseVideoCard>& t);
  float seconds = 5.0f;
  void Update() override;
  // The close button.
  void Close();

 private:
  friend class HouseVideo;
  void Finish(bool watched);
  std::function<void(bool)> finished_;
  double startedAt_ = -1.0;
  Text* countdown_ = nullptr;
  bool done_ = false;
};

}  // namespace dm::game
