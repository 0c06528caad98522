/*
 * Carries a profile picture from the gallery picker to the save file and on to the menu. A button
 * press marks the request as the profile's and shows the picker; its callback starts a sequence
 * that loads the file, stores PNG and size, then calls CustomeImage. That last step reads the save
 * file again, so a fresh pick and a later rebuild take the same path.
 */
#include "game/custom/picture_picker.h"

#include <filesystem>

#include "engine/core/world.h"
#include "engine/files/files.h"
#include "engine/prefs/prefs.h"
#include "game/custom/picture_load.h"
#include "game/game_state/game_controller.h"
#include "game/menu/game_play_ui_controller.h"

namespace dm::game {

void ProfilePicturePicker::Register(TypeBuilder<ProfilePicturePicker>& t) {
  t.Field("imagePicker", &ProfilePicturePicker::imagePicker);
  t.Field("menuController", &ProfilePicturePicker::menuController);
  t.Readout("CacheFilePath", &ProfilePicturePicker::CacheFilePath);
  t.Handler("OnPressShowProfilePicker", &ProfilePicturePicker::OnPressShowProfilePicker);
  t.Handler("LoadImageP", &ProfilePicturePicker::StartLoadImageP);
  t.Handler("CustomeImage", &ProfilePicturePicker::CustomeImage);
}

void ProfilePicturePicker::Awake() {
  // The picker must be assigned before Awake, or no pick is ever received here.
  if (imagePicker) picked_ = imagePicker->onPicked.Subscribe([this](const std::string& path) { OnPicked(path); });
}

void ProfilePicturePicker::OnPressShowProfilePicker() {
  if (!imagePicker) return;
  // Set before Show, because OnPicked drops results unless this mark names the profile.
  GameController::ImagePickerCallFrom = kPickerForProfile;
  gallery::PickRequest request;
  request.title = "Select Image";
  request.outputFileName = "";  // the picker's own cache name
  request.maxSize = kPictureMaxSize;
  imagePicker->Show(request);
}

void ProfilePicturePicker::OnPicked(const std::string& path) {
  if (GameController::ImagePickerCallFrom == kPickerForProfile) StartLoadImageP(path);
}

void ProfilePicturePicker::StartLoadImageP(const std::string& path) { StartSequence("LoadImageP", LoadImageP(path)); }

// The path is taken by value: the sequence suspends below, and a reference could outlive the
// caller's string.
Sequence ProfilePicturePicker::LoadImageP(std::string path) {
  const std::string url = "file://" + path;
  co_await NextFrame();  // the load completes in the frame after it was asked for
  std::optional<LoadedPicture> picture = LoadPicture(path);
  // Leaving here keeps the previously stored picture and its size untouched.
  if (!picture) {
    LogPictureLoadFailure(url);
    co_return;
  }
  // Must precede CustomeImage, which reads the picture back from the save file. If this throws,
  // the size preferences stay unchanged as well.
  GameController::Instance().SetCustome(picture->png);
  Prefs::SetInt(kProfileWidthKey, picture->width);
  Prefs::SetInt(kProfileHeightKey, picture->height);
  CustomeImage(path);
}

void ProfilePicturePicker::CustomeImage(const std::string&) {
  SpriteRef sprite = SpriteFromPng(GameController::Instance().GetCustome());
  if (!sprite) return;  // no gallery picture stored (or unreadable): the menu keeps what it shows
  if (GamePlayUIController* menu = Menu()) menu->PlayerImageFromGallery(std::move(sprite));
}

std::string ProfilePicturePicker::CacheFilePath() const {
  if (imagePicker) return imagePicker->DefaultCachePath();
  return (std::filesystem::path(DataFolder::Path()) / gallery::kDefaultCacheName).string();
}

GamePlayUIController* ProfilePicturePicker::Menu() const {
  // A destroyed menu is treated like an unset one; the search may still find none, so callers
  // check for null.
  if (menuController && !menuController->IsDestroyed()) return menuController;
  return World::Current().FindFirst<GamePlayUIController>();
}

}  // namespace dm::game
