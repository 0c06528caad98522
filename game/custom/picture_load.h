#pragma once
// The steps both gallery pictures share: load the picker's copy as a
// picture, and build a sprite (the whole picture, pivot at its centre) from
// the PNG bytes the save file keeps.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/ui/sprite.h"

namespace dm::game {

// The preference keys of the two pictures (kinds and defaults are in the
// preference catalogue, game_state/preference_keys.cpp).
inline constexpr const char* kIsCustomBillboardsKey = "IsCustomBillboards";  // "Yes" / "No"
inline constexpr const char* kBillboardWidthKey = "WBillboard";
inline constexpr const char* kBillboardHeightKey = "HBillboard";
inline constexpr const char* kProfileWidthKey = "W";
inline constexpr const char* kProfileHeightKey = "H";

// What ImagePickerCallFrom holds while the picker works for one of them.
inline constexpr const char* kPickerForBillboard = "Billboard";
inline constexpr const char* kPickerForProfile = "Profile";

// The copy the billboard request asks the picker for.
inline constexpr const char* kBillboardCopyName = "billboardcustomimage.sav";
inline constexpr int kPictureMaxSize = 1024;

// The log line for a picture that cannot be loaded (the only one this flow writes).
void LogPictureLoadFailure(const std::string& url);

struct LoadedPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> png;  // the picture as PNG, as the save file keeps it
};

// Loads the file at `path` (the "file://" URL's file) as a picture and gives
// it as PNG: a PNG file as it is, anything else encoded. Nullopt when it is
// missing or not a readable picture (within the picker's size limits).
std::optional<LoadedPicture> LoadPicture(const std::string& path);

// A sprite of the whole picture; null when there are no bytes or they are
// not a readable picture.
SpriteRef SpriteFromPng(const std::optional<std::vector<std::uint8_t>>& png);
SpriteRef MakeSprite(PixelImage&& image);

}  // namespace dm::game
