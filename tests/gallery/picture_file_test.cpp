// The picker's work on a chosen file: the fitted sizes, the averaging, and
// the copy of good and bad files.
#include "packages/gallery/picture_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/temp_dir.h"
#include "tests/gallery/picture_files.h"

namespace dm::test {
namespace {

using gallery::FitSize;
using gallery::PreparePicture;
using gallery::ScaleToFit;

TEST(PictureFile, FitsTheLongSideAndKeepsTheAspect) {
  struct Case {
    int w, h, max, wantW, wantH;
  } cases[] = {
      {2048, 1536, 1024, 1024, 768},                               // a landscape photo
      {1000, 3000, 1024, 341, 1024},                               // portrait, rounded
      {5000, 5000, 1024, 1024, 1024}, {800, 600, 1024, 800, 600},  // already fits: never enlarged
      {1024, 1024, 1024, 1024, 1024}, {16384, 3, 1024, 1024, 1},   // a thin strip keeps one pixel
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    FitSize(c.w, c.h, c.max, w, h);
    EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h;
  }
}

TEST(PictureFile, EachNewPixelIsTheAverageOfTheAreaItCovers) {
  // Black and white columns, halved: every pixel becomes mid grey.
  PixelImage stripes = Solid(8, 4, 0, 0, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 1; x < 8; x += 2) {
      std::uint8_t* p = stripes.rgba.data() + (static_cast<std::size_t>(y) * 8 + static_cast<std::size_t>(x)) * 4;
      p[0] = p[1] = p[2] = 255;
    }
  const PixelImage half = ScaleToFit(stripes, 4);
  ASSERT_EQ(half.width, 4);
  ASSERT_EQ(half.height, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_NEAR(half.At(x, y)[0], 128, 1) << x << "," << y;

  // A red pixel beside a clear one: the colour stays red, the alpha halves.
  PixelImage edge = Solid(2, 1, 0, 0, 0, 0);
  edge.rgba[0] = 255;
  edge.rgba[3] = 255;
  const PixelImage one = ScaleToFit(edge, 1);
  ASSERT_EQ(one.width, 1);
  EXPECT_EQ(one.At(0, 0)[0], 255);
  EXPECT_EQ(one.At(0, 0)[1], 0);
  EXPECT_NEAR(one.At(0, 0)[3], 128, 1);

  // Uneven factors (3000 -> 1024) leave a flat picture flat.
  const PixelImage flat = ScaleToFit(Solid(3000, 7, 40, 90, 200), 1024);
  ASSERT_EQ(flat.width, 1024);
  for (int x : {0, 1, 511, 1023}) {
    EXPECT_EQ(flat.At(x, 1)[0], 40);
    EXPECT_EQ(flat.At(x, 1)[2], 200);
    EXPECT_EQ(flat.At(x, 1)[3], 255);
  }
}

TEST(PictureFile, GoodPicturesAreCopiedScaledAsPng) {
  TempDir dir;
  struct Case {
    std::string source;
    int wantW, wantH;
  } cases[] = {
      {WritePngFile(dir.File("in/big.png"), Solid(2048, 1536, 200, 30, 30)), 1024, 768},
      {WriteJpegFile(dir.File("in/photo.jpg"), Solid(1200, 1600, 30, 30, 200)), 768, 1024},
      {WritePngFile(dir.File("in/small.png"), Solid(300, 200, 0, 255, 0)), 300, 200},
  };
  for (const Case& c : cases) {
    const std::string out = dir.File("data/copy.sav");
    const gallery::PreparedPicture r = PreparePicture(c.source, 1024, out);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.width, c.wantW);
    EXPECT_EQ(r.height, c.wantH);
    std::string error;
    auto copy = LoadImageFile(out, &error);
    ASSERT_TRUE(copy) << error;
    EXPECT_EQ(copy->width, c.wantW);
    EXPECT_EQ(copy->height, c.wantH);
    EXPECT_EQ(dir.Read("data/copy.sav").substr(1, 3), "PNG");
  }
}

TEST(PictureFile, BadFilesAreRefusedAndNothingIsWritten) {
  TempDir dir;
  struct Case {
    std::string source;
    std::string reason;  // a part of the error text
  } cases[] = {
      {WriteCorruptPng(dir.File("in/cut.png")), "corrupt"},
      {WriteTooWidePng(dir.File("in/wide.png")), "pixel limit"},
      {WriteTooLargeFile(dir.File("in/huge.png")), "MB limit"},
      {WriteTextFile(dir.File("in/notes.png")), "not a readable"},
      {dir.File("in/missing.png"), "not a picture file"},
      {dir.File("in"), "not a picture file"},  // a folder
  };
  for (const Case& c : cases) {
    const gallery::PreparedPicture r = PreparePicture(c.source, 1024, dir.File("data/copy.sav"));
    EXPECT_FALSE(r.ok) << c.source;
    EXPECT_FALSE(r.writeFailed) << c.source;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    EXPECT_FALSE(std::filesystem::exists(dir.File("data/copy.sav"))) << c.source;
  }
}

}  // namespace
}  // namespace dm::test
