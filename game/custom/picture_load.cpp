/*
 * Turns picture files into PNG bytes for storage, and PNG bytes back into sprites. LoadPicture and
 * SpriteFromPng are the two directions, and failure comes back as nullopt or null instead of an
 * exception or a log line, so reporting is left to the caller.
 */
#include "game/custom/picture_load.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "packages/gallery/picture_file.h"

namespace dm::game {

namespace {
bool IsPng(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The size test comes first so that a file shorter than eight bytes is not read past its end.
  return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}
}  // namespace

void LogPictureLoadFailure(const std::string& url) { Log::Info("Failed to load texture url:" + url); }

std::optional<LoadedPicture> LoadPicture(const std::string& path) {
  PixelImage image;
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!gallery::LoadPictureFile(path, image, error, &bytes)) return std::nullopt;
  LoadedPicture out;
  out.width = image.width;
  out.height = image.height;
  // The picker's copies are PNG already: kept byte for byte, they need no
  // second encoding. Other pictures (a file handed in directly) are encoded.
  out.png = IsPng(bytes) ? std::move(bytes) : EncodePng(image);
  // No bytes after encoding counts as a failed load, so a returned picture has PNG data.
  if (out.png.empty()) return std::nullopt;
  return out;
}

// Takes over the pixel buffer without copying it, so the caller must not use the image's pixels
// afterwards.
SpriteRef MakeSprite(PixelImage&& image) {
  if (!image.Valid()) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->width = image.width;
  sprite->height = image.height;
  sprite->rgba = std::move(image.rgba);
  return sprite;
}

SpriteRef SpriteFromPng(const std::optional<std::vector<std::uint8_t>>& png) {
  if (!png || png->empty()) return nullptr;
  std::string error;
  auto image = DecodeImage(*png, "the stored picture", &error);
  if (!image) return nullptr;
  return MakeSprite(std::move(*image));
}

}  // namespace dm::game
