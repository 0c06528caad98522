#pragma once
// Picture files for the gallery tests, made in the test: PNG through our
// encoder, JPEG through stb_image_write, and the bad ones (corrupt, over the
// size limits, not a picture at all).
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "packages/gallery/picture_file.h"

namespace dm::test {

// A w x h picture in one colour.
inline PixelImage Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  PixelImage img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    img.rgba[i] = r;
    img.rgba[i + 1] = g;
    img.rgba[i + 2] = b;
    img.rgba[i + 3] = a;
  }
  return img;
}

inline std::string WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

inline std::string WritePngFile(const std::string& path, const PixelImage& img) {
  return WriteBytes(path, EncodePng(img));
}

inline std::string WriteJpegFile(const std::string& path, const PixelImage& img) {
  std::vector<std::uint8_t> out;
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
      },
      &out, img.width, img.height, 4, img.rgba.data(), 90);
  return WriteBytes(path, out);
}

// A PNG whose header is whole but whose pixel data is cut off.
inline std::string WriteCorruptPng(const std::string& path) {
  std::vector<std::uint8_t> png = EncodePng(Solid(64, 64, 10, 200, 30));
  png.resize(png.size() / 2);
  return WriteBytes(path, png);
}

// A real PNG one pixel wider than the limit.
inline std::string WriteTooWidePng(const std::string& path) {
  return WritePngFile(path, Solid(gallery::kMaxPictureSide + 1, 1, 0, 0, 255));
}

// A file one byte over the file-size limit (sparse: takes no disk space).
inline std::string WriteTooLargeFile(const std::string& path) {
  WriteBytes(path, EncodePng(Solid(4, 4, 1, 2, 3)));
  std::filesystem::resize_file(path, gallery::kMaxPictureFileBytes + 1);
  return path;
}

inline std::string WriteTextFile(const std::string& path) {
  WriteBytes(path, {'h', 'e', 'l', 'l', 'o', '\n'});
  return path;
}

}  // namespace dm::test
