/*
 * Turns a picture file into a PNG copy that fits a given side length. PreparePicture drives the
 * work: LoadPictureFile checks and decodes the source, ScaleToFit shrinks it by area averaging,
 * and the encoded result is written to the output path. Shares and Totals work out the averaging
 * weights for one axis at a time. Nothing is kept between calls, and failures come back as error
 * text, with writeFailed telling a failed copy from a refused source.
 */
#include "packages/gallery/picture_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/files/files.h"

namespace dm::gallery {

namespace {

// How one source pixel along an axis shares itself out among the output
// pixels: with a scale of at least 1 it touches one output pixel or two.
struct Share {
  int first = 0;
  float firstWeight = 0.0f;
  int second = -1;  // -1: none
  float secondWeight = 0.0f;
};

// Expects src to be at least dst, which FitSize ensures. For src 5 and dst 2 the scale is 2.5:
// pixels 0 and 1 fall wholly in output 0, pixel 2 starts at 0.8 of output 0, which ends at 2.5, so
// it gives 0.5 to each output, and pixels 3 and 4 go to output 1.
std::vector<Share> Shares(int src, int dst) {
  std::vector<Share> out(static_cast<std::size_t>(src));
  const double scale = static_cast<double>(src) / static_cast<double>(dst);
  for (int i = 0; i < src; ++i) {
    Share& s = out[static_cast<std::size_t>(i)];
    s.first = std::min(dst - 1, static_cast<int>(std::floor(static_cast<double>(i) / scale)));
    const double end = static_cast<double>(s.first + 1) * scale;  // where that output pixel ends
    const double inFirst = std::clamp(end - static_cast<double>(i), 0.0, 1.0);
    s.firstWeight = static_cast<float>(inFirst);
    if (inFirst < 1.0 && s.first + 1 < dst) {
      s.second = s.first + 1;
      s.secondWeight = static_cast<float>(1.0 - inFirst);
    }
  }
  return out;
}

// Each output pixel's total weight along the axis (the sum of its shares).
std::vector<float> Totals(const std::vector<Share>& shares, int dst) {
  // In the 5 to 2 case both totals are 2.5. ScaleToFit divides by them to turn sums back into
  // averages.
  std::vector<float> totals(static_cast<std::size_t>(dst), 0.0f);
  for (const Share& s : shares) {
    totals[static_cast<std::size_t>(s.first)] += s.firstWeight;
    if (s.second >= 0) totals[static_cast<std::size_t>(s.second)] += s.secondWeight;
  }
  return totals;
}

// Rounds to nearest and clamps, since float sums can land slightly past 255. The long bounds match
// what std::lround returns.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

// Type and size are checked before reading, so a device or a huge file is never pulled into
// memory. `out` and the optional `bytes` are written only on success.
bool LoadPictureFile(const std::string& path, PixelImage& out, std::string& error, std::vector<std::uint8_t>* bytes) {
  std::error_code ec;
  const std::filesystem::path p(path);
  if (!std::filesystem::is_regular_file(p, ec)) {
    error = path + ": not a picture file (missing, or a folder or device)";
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(p, ec);
  if (ec) {
    error = path + ": cannot read its size (" + ec.message() + ")";
    return false;
  }
  if (size > kMaxPictureFileBytes) {
    error = path + ": " + std::to_string(size / (1024u * 1024u)) + " MB is over the " +
            std::to_string(kMaxPictureFileBytes / (1024u * 1024u)) + " MB limit for pictures; pick a smaller copy";
    return false;
  }
  std::vector<std::uint8_t> data;
  if (!Files::ReadAll(path, data, error)) return false;
  auto img = DecodeImage(data, path, &error);  // refuses non-pictures and oversized sides before decoding
  if (!img) return false;
  if (img->width > kMaxPictureSide || img->height > kMaxPictureSide) {
    error = path + ": " + std::to_string(img->width) + "x" + std::to_string(img->height) + " is over the " +
            std::to_string(kMaxPictureSide) + " pixel limit per side";
    return false;
  }
  out = std::move(*img);
  if (bytes) *bytes = std::move(data);
  return true;
}

// Shrinks but never enlarges: 4000 x 3000 with maxSide 1024 becomes 1024 x 768. The lower clamp
// keeps thin pictures alive, as 1000 x 3 at 100 would otherwise round to a height of 0.
// Non-positive input passes through unchanged.
void FitSize(int w, int h, int maxSide, int& outW, int& outH) {
  outW = w;
  outH = h;
  if (w <= 0 || h <= 0 || maxSide <= 0 || (w <= maxSide && h <= maxSide)) return;
  const double scale = static_cast<double>(maxSide) / static_cast<double>(std::max(w, h));
  outW = std::clamp(static_cast<int>(std::lround(static_cast<double>(w) * scale)), 1, maxSide);
  outH = std::clamp(static_cast<int>(std::lround(static_cast<double>(h) * scale)), 1, maxSide);
}

// An invalid image gives an empty one, and a picture that already fits is returned as a plain
// copy.
PixelImage ScaleToFit(const PixelImage& image, int maxSide) {
  if (!image.Valid()) return {};
  int dw = 0, dh = 0;
  FitSize(image.width, image.height, maxSide, dw, dh);
  if (dw == image.width && dh == image.height) return image;

  const std::vector<Share> across = Shares(image.width, dw);
  const std::vector<Share> down = Shares(image.height, dh);
  const std::vector<float> acrossTotal = Totals(across, dw);
  const std::vector<float> downTotal = Totals(down, dh);

  PixelImage out;
  out.width = dw;
  out.height = dh;
  out.rgba.resize(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4);

  // Rows are summed as they stream past: `row` holds one source row scaled
  // across; `current` and `next` the two output rows it can touch. Colours
  // are premultiplied by alpha while summed.
  const std::size_t rowFloats = static_cast<std::size_t>(dw) * 4;
  std::vector<float> row(rowFloats), current(rowFloats, 0.0f), next(rowFloats, 0.0f);
  int currentRow = 0;

  auto finish = [&](int y) {
    std::uint8_t* dst = out.rgba.data() + static_cast<std::size_t>(y) * rowFloats;
    for (int x = 0; x < dw; ++x) {
      const float* a = current.data() + static_cast<std::size_t>(x) * 4;
      const float area = acrossTotal[static_cast<std::size_t>(x)] * downTotal[static_cast<std::size_t>(y)];
      const float alphaSum = a[3];
      // Dividing by the alpha sum undoes the premultiplying, so transparent pixels do not tint the
      // edges. An opaque pixel with red 200 averaged with a fully transparent one keeps red 200,
      // while alpha becomes 255 / 2, rounded to 128.
      for (int c = 0; c < 3; ++c) *dst++ = alphaSum > 0.0f ? ToByte(a[c] / alphaSum) : 0;
      *dst++ = area > 0.0f ? ToByte(alphaSum / area) : 0;
    }
  };

  for (int sy = 0; sy < image.height; ++sy) {
    std::fill(row.begin(), row.end(), 0.0f);
    const std::uint8_t* src = image.At(0, sy);
    for (int sx = 0; sx < image.width; ++sx, src += 4) {
      const float alpha = static_cast<float>(src[3]);
      const float px[4] = {static_cast<float>(src[0]) * alpha, static_cast<float>(src[1]) * alpha,
                           static_cast<float>(src[2]) * alpha, alpha};
      const Share& s = across[static_cast<std::size_t>(sx)];
      float* first = row.data() + static_cast<std::size_t>(s.first) * 4;
      for (int c = 0; c < 4; ++c) first[c] += px[c] * s.firstWeight;
      if (s.second >= 0) {
        float* second = row.data() + static_cast<std::size_t>(s.second) * 4;
        for (int c = 0; c < 4; ++c) second[c] += px[c] * s.secondWeight;
      }
    }
    const Share& s = down[static_cast<std::size_t>(sy)];
    // With a scale of at least 1, s.first grows by at most one per source row, so two output rows
    // are enough. The swap keeps what earlier rows already added to the following output row.
    if (s.first > currentRow) {  // the output row before is complete
      finish(currentRow);
      current.swap(next);
      std::fill(next.begin(), next.end(), 0.0f);
      currentRow = s.first;
    }
    for (std::size_t i = 0; i < rowFloats; ++i) current[i] += row[i] * s.firstWeight;
    if (s.second >= 0)
      for (std::size_t i = 0; i < rowFloats; ++i) next[i] += row[i] * s.secondWeight;
  }
  // The loop finishes a row only when a later one begins, so the last output row is written here.
  finish(currentRow);
  return out;
}

// Runs on a worker thread when called through Choose, so it works only on its arguments and local
// data. The result's size is filled in only on success.
PreparedPicture PreparePicture(const std::string& sourcePath, int maxSide, const std::string& outputPath) {
  PreparedPicture result;
  PixelImage image;
  if (!LoadPictureFile(sourcePath, image, result.error)) return result;
  const PixelImage scaled = ScaleToFit(image, maxSide);
  const std::vector<std::uint8_t> png = EncodePng(scaled);
  result.writeFailed = true;  // from here on a failure is the copy's, not the picture's
  if (png.empty()) {
    result.error = sourcePath + ": the scaled copy could not be encoded as PNG";
    return result;
  }
  const std::filesystem::path parent = std::filesystem::path(outputPath).parent_path();
  // A bare file name has no parent path, so there is no folder to create.
  if (!parent.empty() && !Files::MakeDirectories(parent.string(), result.error)) return result;
  if (!Files::WriteAtomic(outputPath, png.data(), png.size(), result.error)) return result;
  result.writeFailed = false;
  result.ok = true;
  result.width = scaled.width;
  result.height = scaled.height;
  return result;
}

}  // namespace dm::gallery
