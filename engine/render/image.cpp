/*
 * Turns PNG or JPEG bytes into RGBA8 images through stb_image, writes such images back as PNG, and
 * halves them in size. Loading a file reads it whole and hands the bytes to the in-memory decoder,
 * so both routes pass the same size checks. Writing a file goes through the in-memory encoder,
 * which signals failure with an empty vector.
 */
#include "engine/render/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>

namespace dm {

namespace {
// A null pointer is accepted, so callers that only need success or failure can leave the message
// out.
void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}
}  // namespace

std::optional<PixelImage> DecodeImage(std::span<const std::uint8_t> bytes, const std::string& name,
                                      std::string* error) {
  if (bytes.empty()) {
    SetError(error, name + ": no image data (0 bytes)");
    return std::nullopt;
  }
  // stb_image takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    SetError(error, name + ": image data too large (" + std::to_string(bytes.size()) + " bytes)");
    return std::nullopt;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // Read the header first so an oversized image is refused before it is allocated.
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
    const char* why = stbi_failure_reason();
    SetError(error, name + ": not a readable PNG/JPEG image (" + (why ? why : "unknown format") + ")");
    return std::nullopt;
  }
  // With both sides capped at 16384, the largest RGBA image takes 16384 x 16384 x 4 bytes, exactly
  // 1 GiB.
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
    SetError(error, name + ": " + std::to_string(w) + "x" + std::to_string(h) + " exceeds the " +
                        std::to_string(kMaxImageSide) + " pixel limit per side");
    return std::nullopt;
  }
  // The final 4 makes stb_image expand every format to RGBA. The channels variable still receives
  // the file's own count, so the byte size below has to use 4 instead.
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    SetError(error, name + ": corrupt image data (" + (why ? why : "decode failed") + ")");
    return std::nullopt;
  }
  PixelImage img;
  img.width = w;
  img.height = h;
  img.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return img;
}

std::optional<PixelImage> LoadImageFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, path + ": cannot open file");
    return std::nullopt;
  }
  // The extra parentheses around the first argument stop this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeImage(bytes, path, error);
}

std::vector<std::uint8_t> EncodePng(const PixelImage& image) {
  std::vector<std::uint8_t> out;
  if (!image.Valid()) return out;
  // stb_image_write delivers the PNG in pieces. The lambda captures nothing so that it converts to
  // a plain function pointer; the output vector travels through the context argument.
  auto sink = [](void* context, void* data, int size) {
    auto* v = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    v->insert(v->end(), p, p + size);
  };
  // The row stride is width * 4 because rows have no padding. A failed encode discards the pieces
  // already collected, which lets callers test for an empty result.
  if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4))
    out.clear();
  return out;
}

PixelImage HalveImage(const PixelImage& image) {
  PixelImage out;
  if (!image.Valid()) return out;
  out.width = (image.width + 1) / 2;
  out.height = (image.height + 1) / 2;
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  std::uint8_t* dst = out.rgba.data();
  for (int y = 0; y < out.height; ++y) {
    // For an odd size the last block reuses its edge pixel: a height of 5 gives 3 rows, and the
    // last one reads y0 = 4 and y1 = min(5, 4) = 4.
    const int y0 = 2 * y, y1 = std::min(2 * y + 1, image.height - 1);
    for (int x = 0; x < out.width; ++x) {
      const int x0 = 2 * x, x1 = std::min(2 * x + 1, image.width - 1);
      const std::uint8_t* px[4] = {image.At(x0, y0), image.At(x1, y0), image.At(x0, y1), image.At(x1, y1)};
      // Colours are weighted by their alpha, so that clear pixels (whose colour is not seen)
      // do not bleed into the edges of a cut-out.
      unsigned alpha = 0, weighted[3] = {0, 0, 0}, plain[3] = {0, 0, 0};
      for (const std::uint8_t* p : px) {
        alpha += p[3];
        for (int c = 0; c < 3; ++c) {
          weighted[c] += static_cast<unsigned>(p[c]) * p[3];
          plain[c] += p[c];
        }
      }
      // Adding half the divisor rounds to nearest. One opaque pixel of value 200 beside three
      // clear ones gives (51000 + 127) / 255 = 200, with alpha (255 + 2) / 4 = 64. A fully clear
      // block would divide by zero, so it takes the plain average.
      for (int c = 0; c < 3; ++c)
        *dst++ = static_cast<std::uint8_t>(alpha > 0 ? (weighted[c] + alpha / 2) / alpha : (plain[c] + 2) / 4);
      *dst++ = static_cast<std::uint8_t>((alpha + 2) / 4);
    }
  }
  return out;
}

bool WritePng(const std::string& path, const PixelImage& image, std::string* error) {
  if (!image.Valid()) {
    SetError(error, path + ": image to write is empty or inconsistent (" + std::to_string(image.width) + "x" +
                        std::to_string(image.height) + ", " + std::to_string(image.rgba.size()) + " bytes)");
    return false;
  }
  // Encoding comes before the file is opened with trunc, so a failed encode leaves an existing
  // file untouched.
  const std::vector<std::uint8_t> png = EncodePng(image);
  if (png.empty()) {
    SetError(error, path + ": PNG encoding failed");
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) {
    SetError(error, path + ": cannot write file");
    return false;
  }
  return true;
}

}  // namespace dm
