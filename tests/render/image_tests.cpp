// PNG encode/decode round trip and the errors for corrupt, truncated and oversized input.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/image.h"

namespace dm {
namespace {

// Each channel follows its own formula of x and y, so swapped channels, swapped axes or shifted
// rows change the result. Products above 255 wrap: at x 7 red is 259 - 256 = 3.
PixelImage Pattern(int w, int h) {
  PixelImage img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &img.rgba[static_cast<std::size_t>((y * w + x) * 4)];
      p[0] = static_cast<std::uint8_t>(x * 37);
      p[1] = static_cast<std::uint8_t>(y * 53);
      p[2] = static_cast<std::uint8_t>((x ^ y) * 11);
      p[3] = static_cast<std::uint8_t>(255 - x * 3);
    }
  return img;
}

// A PNG signature and IHDR chunk announcing w x h RGBA, without pixel data.
std::vector<std::uint8_t> PngHeader(std::uint32_t w, std::uint32_t h) {
  // After the eight signature bytes comes the chunk length, 13, with its highest byte first, and
  // then the chunk type.
  std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // PNG stores numbers with the highest byte first, so 16385 (0x4001) is written as 0, 0, 64, 1.
  for (std::uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
  // Depth 8 and colour type 6 mean RGBA with 8 bits per channel. Three zero method bytes and four
  // zero CRC bytes follow.
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // depth, colour type, methods, CRC
  return b;
}

TEST(Png, RoundTripKeepsEveryPixel) {
  const PixelImage img = Pattern(7, 5);  // odd width: rows are not 4-pixel aligned
  const std::vector<std::uint8_t> png = EncodePng(img);
  ASSERT_FALSE(png.empty());
  std::string error;
  const std::optional<PixelImage> back = DecodeImage(png, "pattern.png", &error);
  // The ASSERT guards the accesses below, as an empty optional must not be dereferenced.
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 7);
  EXPECT_EQ(back->height, 5);
  EXPECT_EQ(back->rgba, img.rgba);
}

TEST(Png, WriteThenLoadFileRoundTrips) {
  const std::string path = (std::filesystem::temp_directory_path() / "dm_render_png_test.png").string();
  const PixelImage img = Pattern(16, 9);
  std::string error;
  ASSERT_TRUE(WritePng(path, img, &error)) << error;
  const std::optional<PixelImage> back = LoadImageFile(path, &error);
  // The file is removed before the checks, so a failed one does not leave it behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->rgba, img.rgba);
}

TEST(Png, EncodingAnInconsistentImageGivesNothing) {
  PixelImage img = Pattern(4, 4);
  // The image still claims 4 x 4 pixels but now holds 63 bytes instead of 64. The encoder has to
  // notice this before it reads past the end.
  img.rgba.pop_back();
  EXPECT_TRUE(EncodePng(img).empty());
  std::string error;
  EXPECT_FALSE(WritePng("/tmp/never.png", img, &error));
  // The refusal happens in encoding, yet the error still has to name the file the caller asked
  // for.
  EXPECT_NE(error.find("/tmp/never.png"), std::string::npos) << error;
}

struct BadInput {
  std::string name;
  std::vector<std::uint8_t> bytes;
  std::string expected;  // part of the error text
};

// The list is built when the parameterised tests are registered, before any test body runs, and it
// relies on EncodePng giving a usable image.
std::vector<BadInput> BadInputs() {
  std::vector<std::uint8_t> png = EncodePng(Pattern(32, 32));
  // The first half keeps the signature and the header, so the data is recognised as an image and
  // fails only later.
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<std::uint8_t> flipped = png;
  // The signature and the IHDR chunk take the first 8 + 25 = 33 bytes and stay intact, so the size
  // can still be read. The last 12 bytes, the length of the closing IEND chunk, are kept too.
  for (std::size_t i = 40; i < flipped.size() - 12; ++i) flipped[i] ^= 0x5A;  // scramble the pixel data
  return {
      {"empty", {}, "no image data"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a readable PNG/JPEG"},
      {"truncated", truncated, "corrupt image data"},
      {"scrambled", flipped, "corrupt image data"},
      {"too wide", PngHeader(16385, 8), "16385x8 exceeds the 16384 pixel limit"},
      {"too tall", PngHeader(8, 40000), "8x40000 exceeds the 16384 pixel limit"},
      // At the limit the size is accepted; decoding then fails on the missing pixels.
      {"at the limit", PngHeader(16384, 16384), "corrupt image data"},
  };
}

class BadImageTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadImageTest, IsRefusedWithAnErrorNamingTheFile) {
  std::string error;
  const std::optional<PixelImage> img = DecodeImage(GetParam().bytes, "skins/custom.png", &error);
  EXPECT_FALSE(img);
  // Searching backwards from position 0 can only match at the start, so this tests that the error
  // begins with the file name.
  EXPECT_EQ(error.rfind("skins/custom.png: ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Decode, BadImageTest, ::testing::ValuesIn(BadInputs()),
                         [](const ::testing::TestParamInfo<BadInput>& p) {
                           // GoogleTest does not allow spaces in the names of parameterised tests,
                           // so "at the limit" becomes "at_the_limit". The names must also stay
                           // unique after the change.
                           std::string n = p.param.name;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

TEST(ImageFile, MissingFileIsNamed) {
  std::string error;
  EXPECT_FALSE(LoadImageFile("/nonexistent/dir/logo.png", &error));
  // The whole text is compared, so a file that cannot be opened is told apart from one that opens
  // but does not decode.
  EXPECT_EQ(error, "/nonexistent/dir/logo.png: cannot open file");
}

}  // namespace
}  // namespace dm
