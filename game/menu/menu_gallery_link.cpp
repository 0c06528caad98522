// The profile's own gallery picture, rebuilt from the save file by the
// picture picker, which then hands it to PlayerImageFromGallery.
#include "engine/core/world.h"
#include "game/custom/picture_picker.h"
#include "game/menu/game_play_ui_controller.h"

namespace dm::game {

void GamePlayUIController::RebuildGalleryPicture() {
  if (auto* picker = World::Current().FindFirst<ProfilePicturePicker>()) picker->CustomeImage(picker->CacheFilePath());
}

}  // namespace dm::game
