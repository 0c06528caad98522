// The gallery picker as the game uses it: a request, a chosen file, the copy
// in the data folder and the events; the in-game browser over the Pictures
// folder; the desktop dialog started without a shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "packages/gallery/gallery.h"
#include "packages/gallery/gallery_browser.h"
#include "tests/gallery/gallery_test_fixture.h"
#include "tests/gallery/picture_files.h"

namespace dm::test {
namespace {

using gallery::GalleryBrowser;
using gallery::GalleryPicker;
using gallery::PickRequest;

// Wakes one picker and records its two events in picked and refused, so a test can check both what
// was reported and how often.
class PickerTest : public GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    GameObject& go = engine.world().CreateDormant("GalleryPicker");
    picker = &go.AddComponent<GalleryPicker>();
    picker->useDesktopDialog = false;
    engine.world().WakeHierarchy(go);
    // Both handlers capture this fixture and append to its vectors; the returned subscriptions are
    // kept as members for the length of the test.
    picked_ = picker->onPicked.Subscribe([this](const std::string& p) { picked.push_back(p); });
    refused_ = picker->onRefused.Subscribe([this](const std::string& u) { refused.push_back(u); });
  }
  std::string Data(const std::string& name) const { return dir.File(name); }

  GalleryPicker* picker = nullptr;
  std::vector<std::string> picked, refused;

 private:
  gallery::Subscription picked_, refused_;
};

TEST_F(PickerTest, APickedFileIsCopiedUnderTheRequestedNameAndReported) {
  const std::string big = WritePngFile(pictures + "/big.png", Solid(2048, 1024, 250, 10, 10));
  // The request holds the dialog title, the file name for the copy and the limit for the longer
  // side in pixels.
  picker->Show({"Select Image", "billboardcustomimage.sav", 1024});
  ASSERT_TRUE(picker->IsOpen());
  // PickFile does its work before returning: the event and the finished copy are checked without
  // running a frame. A tap in the browser, tested further down, has to be waited for.
  picker->PickFile(big);
  ASSERT_EQ(picked, std::vector<std::string>{Data("billboardcustomimage.sav")});
  EXPECT_FALSE(picker->IsOpen());
  std::string error;
  auto copy = LoadImageFile(picked[0], &error);
  ASSERT_TRUE(copy) << error;
  EXPECT_EQ(copy->width, 1024);
  EXPECT_EQ(copy->height, 512);

  // With no request open, the copy takes the picker's own cache name.
  picker->PickFile(big);
  // The first pick closed its request, so this one runs without any and must add exactly one more
  // event.
  ASSERT_EQ(picked.size(), 2u);
  EXPECT_EQ(picked[1], Data("profilecustomimage.sav"));
  EXPECT_EQ(picker->DefaultCachePath(), picked[1]);
  EXPECT_TRUE(refused.empty());
}

TEST_F(PickerTest, ARefusedFileIsLoggedReportedAndNotStored) {
  const std::string cut = WriteCorruptPng(pictures + "/cut.png");
  picker->Show({"Select Image", "billboardcustomimage.sav", 1024});
  ::testing::internal::CaptureStderr();
  picker->PickFile(cut);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Failed to load texture url:file://" + cut), std::string::npos) << log;
  EXPECT_EQ(refused, std::vector<std::string>{"file://" + cut});
  EXPECT_TRUE(picked.empty());
  EXPECT_FALSE(std::filesystem::exists(Data("billboardcustomimage.sav")));
}

TEST_F(PickerTest, CancelAndBadRequestsReportNothing) {
  picker->Show({"Select Image", "billboardcustomimage.sav", 1024});
  ASSERT_NE(picker->browser(), nullptr);  // headless: the in-game browser
  picker->Cancel();
  // The browser is looked up again only after these frames, both through the picker and by its
  // path in the world.
  Frames(2);
  EXPECT_FALSE(picker->IsOpen());
  EXPECT_EQ(picker->browser(), nullptr);
  EXPECT_EQ(engine.world().FindByPath("GalleryPicker/GalleryBrowser"), nullptr);

  // An output name that would leave the data folder is refused outright.
  Log::SetQuiet(true);
  // The names cover a step to the parent folder, a subfolder and the parent folder itself; for
  // each one Show must return without opening a request.
  for (const char* name : {"../escape.sav", "sub/dir.sav", ".."}) {
    picker->Show({"Select Image", name, 1024});
    EXPECT_FALSE(picker->IsOpen()) << name;
  }
  Log::SetQuiet(false);
  EXPECT_TRUE(picked.empty());
  EXPECT_TRUE(refused.empty());
  EXPECT_FALSE(std::filesystem::exists(Data("billboardcustomimage.sav")));
}

TEST_F(PickerTest, TheBrowserListsFoldersAndPicturesAndPicksOnATap) {
  std::filesystem::create_directories(pictures + "/Trips");
  WritePngFile(pictures + "/Trips/inside.png", Solid(10, 10, 1, 2, 3));
  WritePngFile(pictures + "/a.png", Solid(1600, 1200, 20, 200, 20));
  WriteJpegFile(pictures + "/B.jpg", Solid(640, 480, 20, 20, 200));
  WriteTextFile(pictures + "/notes.txt");
  WritePngFile(pictures + "/.hidden.png", Solid(4, 4, 0, 0, 0));

  picker->Show({"Select Image", "", 1024});
  GalleryBrowser* browser = picker->browser();
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->Folder(), pictures);
  std::vector<std::string> names;
  for (const auto& e : browser->Entries()) names.push_back(e.name);
  // Folders come first, then pictures sorted without regard to case: plain byte order would put
  // B.jpg before a.png. The text file and the dot file are left out.
  EXPECT_EQ(names, (std::vector<std::string>{"Trips", "a.png", "B.jpg"}));

  // Folders open; UP goes back and stops at home.
  browser->OpenEntry(0);
  EXPECT_EQ(browser->Folder(), pictures + "/Trips");
  EXPECT_EQ(browser->EntryCount(), 1);
  browser->GoUp();
  EXPECT_EQ(browser->Folder(), pictures);
  browser->GoUp();
  EXPECT_EQ(browser->Folder(), home);
  // Already at home, so a further step up must leave the folder unchanged.
  browser->GoUp();
  EXPECT_EQ(browser->Folder(), home);
  browser->GoPictures();
  EXPECT_EQ(browser->Folder(), pictures);
  // Thumbnails are finished over a number of frames, so the test waits for them with a time limit
  // instead of a fixed frame count.
  ASSERT_TRUE(FramesUntil([&] { return browser->ThumbnailsDone(); }));

  // A tap on a picture copies it on a worker thread and closes the browser.
  browser->OpenEntry(1);
  EXPECT_TRUE(picker->IsBusy());
  ASSERT_TRUE(FramesUntil([&] { return !picked.empty(); }));
  EXPECT_EQ(picked[0], Data("profilecustomimage.sav"));
  // The browser may still exist when the event arrives; it is expected to be gone one frame later.
  Frames(1);
  EXPECT_EQ(picker->browser(), nullptr);
  std::string error;
  auto copy = LoadImageFile(picked[0], &error);
  ASSERT_TRUE(copy) << error;
  // The 1600 x 1200 original is scaled by 1024 / 1600 = 0.64, giving 1024 x 768.
  EXPECT_EQ(copy->width, 1024);
  EXPECT_EQ(copy->height, 768);
}

TEST_F(PickerTest, ARefusedTapKeepsTheBrowserOpenWithANotice) {
  WriteCorruptPng(pictures + "/broken.png");
  picker->Show({"Select Image", "billboardcustomimage.sav", 1024});
  GalleryBrowser* browser = picker->browser();
  ASSERT_NE(browser, nullptr);
  Log::SetQuiet(true);
  browser->OpenEntry(0);
  ASSERT_TRUE(FramesUntil([&] { return !refused.empty(); }));
  // Logging comes back only after the wait, since the refusal happens during those frames and not
  // inside OpenEntry.
  Log::SetQuiet(false);
  EXPECT_TRUE(picker->IsOpen());
  // The same pointer shows that the browser stayed open and was not closed and created again.
  ASSERT_EQ(picker->browser(), browser);
  EXPECT_EQ(browser->Notice(), "THIS FILE CANNOT BE OPENED AS A PICTURE.");
  EXPECT_TRUE(picked.empty());
  EXPECT_FALSE(std::filesystem::exists(Data("billboardcustomimage.sav")));
}

TEST_F(PickerTest, TheDesktopDialogGetsEachArgumentAsOneWordAndItsChoiceIsCopied) {
  // A stand-in for zenity that records its arguments and answers with a file.
  const std::string bin = dir.File("bin");
  std::filesystem::create_directories(bin);
  {
    // The stream lives in its own block so that the script is written out and closed before
    // anything tries to run it.
    std::ofstream script(bin + "/zenity");
    // Writes each argument on a line of its own to the DM_TEST_ARGS file, then prints DM_TEST_PICK
    // as the chosen path, so an argument split in two would show as two lines.
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$DM_TEST_ARGS\"\n"
              "printf '%s\\n' \"$DM_TEST_PICK\"\n";
  }
  // A newly written file is not executable, so the owner's run permission has to be added.
  std::filesystem::permissions(bin + "/zenity", std::filesystem::perms::owner_all);
  const std::string photo = WritePngFile(pictures + "/photo.png", Solid(3000, 1500, 9, 9, 9));
  // The test's folder comes first in PATH, so this script is found before any installed zenity.
  // The fixture restores the variables after the test.
  SetEnv("PATH", bin + ":/usr/bin:/bin");
  SetEnv("DISPLAY", ":99");
  UnsetEnv("SDL_VIDEODRIVER");
  SetEnv("DM_TEST_ARGS", dir.File("args"));
  SetEnv("DM_TEST_PICK", photo);

  picker->useDesktopDialog = true;
  // The title holds a shell command substitution. If a shell ever parsed it, the file "pwned"
  // would appear; passed as a plain argument it reaches the script unchanged, which the checks
  // below confirm.
  picker->Show({"Select $(touch " + dir.File("pwned") + ") Image", "billboardcustomimage.sav", 1024});
  EXPECT_EQ(picker->browser(), nullptr);
  ASSERT_TRUE(FramesUntil([&] { return !picked.empty(); }));
  EXPECT_EQ(picked[0], Data("billboardcustomimage.sav"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("pwned")));
  const std::string args = dir.Read("args");
  EXPECT_NE(args.find("--title=Select $(touch " + dir.File("pwned") + ") Image\n"), std::string::npos) << args;
  // The Pictures path is passed with a slash at its end, naming the folder and not a file.
  EXPECT_NE(args.find("--filename=" + pictures + "/\n"), std::string::npos) << args;
}

}  // namespace
}  // namespace dm::test
