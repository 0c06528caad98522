// The boot scene as a player sees it: the game binary renders it offscreen
// with no display and the picture shows the loading panel with its title
// and loading text, then the scene it leads to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/image.h"
#include "tests/engine/temp_dir.h"

namespace dm::test {
namespace {

struct Counts {
  int amber = 0, white = 0, dark = 0;
};

// Counts title-amber, text-white and background pixels in a band of rows.
Counts Count(const PixelImage& img, int fromRow, int toRow) {
  Counts c;
  for (int y = fromRow; y < toRow; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.At(x, y);
      if (p[0] > 220 && p[1] > 150 && p[1] < 210 && p[2] < 90) ++c.amber;
      if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++c.white;
      if (p[0] < 40 && p[1] < 40 && p[2] < 50) ++c.dark;
    }
  return c;
}

PixelImage Render(const TempDir& dir, const std::string& args, const std::string& png) {
  const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen ") + DM_GAME_BINARY + " --headless --data-dir " +
                          dir.File("data") + " --screenshot " + dir.File(png) + " " + args + " 2>" + dir.File("err");
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << dir.Read("err");
  std::string error;
  auto img = LoadImageFile(dir.File(png), &error);
  EXPECT_TRUE(img) << error;
  return img ? *img : PixelImage{};
}

TEST(BootPicture, TheLoadingPanelShowsTheTitleAndTheLoadingText) {
  TempDir dir;
  const PixelImage img = Render(dir, "--seconds 1 --window 1280x720", "boot.png");
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);
  const Counts title = Count(img, 250, 390);
  const Counts loading = Count(img, 640, 710);
  const Counts all = Count(img, 0, 720);
  EXPECT_GT(title.amber, 20000) << "the amber title is missing";
  EXPECT_GT(loading.white, 2000) << "the loading text is missing";
  EXPECT_GT(all.dark, 500000) << "the dark background is missing";
}

TEST(BootPicture, AfterTwoSecondsTheNextSceneShowsItsName) {
  TempDir dir;
  const PixelImage img = Render(dir, "--seconds 2.5 --window 960x540", "next.png");
  ASSERT_EQ(img.width, 960);
  // The tutorial's stand-in: its name in the upper half, its amber button low down.
  const Counts name = Count(img, 150, 260);
  EXPECT_GT(name.white, 3000);
  EXPECT_EQ(Count(img, 0, 380).amber, 0);  // the boot title is gone
  EXPECT_GT(Count(img, 380, 540).amber, 3000);
}

}  // namespace
}  // namespace dm::test
