#pragma once
// The main menu's controller: owns every panel of the scene "GamePlay" and
// handles every menu button (navigation, profile, garage, job set-up, the
// settings of its base class).
#include "engine/ui/sprite.h"
#include "game/menu/menu_settings.h"

namespace dm::game {

class GamePlayUIController final : public MenuSettings {
  DM_COMPONENT(GamePlayUIController)
 public:
  static void Register(TypeBuilder<GamePlayUIController>& t);

  // Shows the cash on every cash label.
  void UpdateCash();
  // The player's own picture from the gallery became the driver picture.
  void PlayerImageFromGallery(SpriteRef imagefromgallery);
};

}  // namespace dm::game
