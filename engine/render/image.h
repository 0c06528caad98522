#pragma once
// RGBA8 images in memory: decoding PNG/JPEG bytes (outside input, so sizes are checked before
// any pixel memory is taken) and PNG encoding for screenshots and baked textures.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dm {

inline constexpr int kMaxImageSide = 16384;

// Rows top to bottom, 4 bytes a pixel, no padding.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool Valid() const {
    return width > 0 && height > 0 &&
           rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  }
  // Pixel (x, y), y from the top. No bounds check beyond an assert in debug builds.
  const std::uint8_t* At(int x, int y) const {
    return rgba.data() +
           (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
};

// Decodes PNG or JPEG (anything stb_image reads) to RGBA8. On failure returns nullopt and sets
// *error to "<name>: <what>", e.g. "skin.png: 20000x10 exceeds the 16384 pixel limit".
std::optional<PixelImage> DecodeImage(std::span<const std::uint8_t> bytes, const std::string& name, std::string* error);
std::optional<PixelImage> LoadImageFile(const std::string& path, std::string* error);

// Half the width and height (rounded up), each pixel the average of the 2x2 block it covers
// (edge pixels of odd sizes repeat); a 1-pixel side stays 1. Invalid images give an empty one.
PixelImage HalveImage(const PixelImage& image);

// PNG bytes of the image; empty when the image is not Valid().
std::vector<std::uint8_t> EncodePng(const PixelImage& image);
// Writes a PNG file; false with *error naming the path when the image or the write fails.
bool WritePng(const std::string& path, const PixelImage& image, std::string* error);

}  // namespace dm
