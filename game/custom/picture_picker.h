#pragma once
// The profile's gallery picture, on a root object of the menu scene: the
// gallery button of the driver-picture chooser opens the picker for the
// profile ("Profile" in ImagePickerCallFrom); the picked file is loaded,
// kept as PNG in the save file (`texture`) with its size in "W"/"H", and
// handed to the menu as the driver picture (PlayerImageFromGallery).
// CustomeImage rebuilds that picture from the save file whenever the menu
// shows a profile whose driver picture is the gallery picture.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/ui/sprite.h"
#include "packages/gallery/gallery.h"

namespace dm::game {

class GamePlayUIController;

class ProfilePicturePicker : public Component {
  DM_COMPONENT(ProfilePicturePicker)
 public:
  static void Register(TypeBuilder<ProfilePicturePicker>& t);

  // The scene's gallery picker.
  gallery::GalleryPicker* imagePicker = nullptr;
  // The menu controller that shows the picture; the scene's first one when unset.
  GamePlayUIController* menuController = nullptr;

  void Awake() override;

  // The gallery button: opens the picker for the profile.
  void OnPressShowProfilePicker();
  // Takes a picked file: loads it, stores it and shows it.
  Sequence LoadImageP(std::string path);
  // Rebuilds the profile picture from the save file and gives it to the
  // menu. `path` (the picker's cache file) is not read: the save file holds
  // the picture.
  void CustomeImage(const std::string& path);
  // The picker's cache file in the data folder, for CustomeImage's callers.
  std::string CacheFilePath() const;

 private:
  void OnPicked(const std::string& path);
  void StartLoadImageP(const std::string& path);
  GamePlayUIController* Menu() const;
  gallery::Subscription picked_;
};

}  // namespace dm::game
