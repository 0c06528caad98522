#pragma once
// The picker's work on one chosen file, free of any UI so that a worker thread
// can run it: read the file (a picked file is outside input, so its size is
// checked before it is read and its pixel size before it is decoded), scale
// it to fit the requested size with its aspect kept, and write the copy as
// PNG into the data folder, crash-safely.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace dm::gallery {

// Files larger than this are refused unread.
inline constexpr std::uintmax_t kMaxPictureFileBytes = 50u * 1024u * 1024u;
// Pictures wider or taller than this are refused before their pixels are decoded.
inline constexpr int kMaxPictureSide = 16384;
static_assert(kMaxPictureSide <= kMaxImageSide, "the decoder refuses larger pictures itself");

// Reads and decodes a picture file (PNG, JPEG, BMP, GIF, TGA). False with the
// reason in `error` when it is not a regular file, larger than
// kMaxPictureFileBytes, not a picture, over kMaxPictureSide a side or corrupt.
// `bytes` (when given) receives the file as read.
bool LoadPictureFile(const std::string& path, PixelImage& out, std::string& error,
                     std::vector<std::uint8_t>* bytes = nullptr);

// The size a w x h picture takes when its longer side is brought down to
// `maxSide` (aspect kept, at least 1 pixel a side). Pictures that already fit
// keep their size: the picker never enlarges.
void FitSize(int w, int h, int maxSide, int& outW, int& outH);

// The picture scaled down to fit `maxSide` (see FitSize). Each new pixel is
// the average of the source area it covers, colours weighted by alpha so
// that clear pixels do not darken the edges of a cut-out. A picture that
// fits is returned as it is.
PixelImage ScaleToFit(const PixelImage& image, int maxSide);

// What PreparePicture reports.
struct PreparedPicture {
  bool ok = false;
  int width = 0, height = 0;  // of the copy
  std::string error;          // when not ok: what went wrong, naming the file
  bool writeFailed = false;   // the file was a good picture but the copy could not be made
};

// The whole copy: LoadPictureFile, ScaleToFit, PNG encoding, then an atomic
// write to `outputPath` (its folder is made when missing). Nothing is
// written unless every step succeeded. Safe to run on a worker thread.
PreparedPicture PreparePicture(const std::string& sourcePath, int maxSide, const std::string& outputPath);

}  // namespace dm::gallery
