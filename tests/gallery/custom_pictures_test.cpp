// The two gallery pictures end to end on small scenes made in code: a menu
// ("GamePlay") with the picker, a billboard preview on a UI image, a world
// billboard, the profile picture picker and a menu controller; and a drive
// ("PlayMode") with one world billboard.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/custom/custom_billboard_image.h"
#include "game/custom/picture_load.h"
#include "game/custom/picture_picker.h"
#include "game/game_state/save_file.h"
#include "game/menu/game_play_ui_controller.h"
#include "packages/gallery/gallery.h"
#include "tests/gallery/gallery_test_fixture.h"
#include "tests/gallery/picture_files.h"

namespace dm::test {
namespace {

using game::CustomBillboardImage;
using game::GameController;
using game::ProfilePicturePicker;

// Installs a scene loader that builds the scenes in code, so each LoadSceneNow replaces the object
// pointers below. Tests must read them after the load, not keep them from an earlier scene.
class PicturesTest : public GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    scenePicture = std::make_shared<Sprite>();
    scenePicture->width = scenePicture->height = 8;
    // 8 x 8 pixels at four bytes each, 256 bytes in all. The tests recognise this sprite by its
    // pointer, not by its pixels.
    scenePicture->rgba.assign(8 * 8 * 4, 90);
    PlaceService(0);
    // The loader accepts any scene name: Build adds the menu objects only for "GamePlay", and the
    // stage billboard for every name.
    engine.SetSceneLoader([this](const std::string& name, std::string&) {
      Build(name);
      return true;
    });
  }

  // Clears the menu pointers first, since they would otherwise still point at the previous scene's
  // objects. Outside "GamePlay" they stay null, so the Pick helpers work only in the menu scene.
  // The stage pointer needs no reset because it is assigned on every call.
  void Build(const std::string& scene) {
    World& w = engine.world();
    picker = nullptr;
    preview = nullptr;
    profile = nullptr;
    menu = nullptr;
    logo = nullptr;
    std::vector<GameObject*> roots;
    if (scene == "GamePlay") {
      GameObject& pickerGo = w.CreateDormant("GalleryPicker");
      picker = &pickerGo.AddComponent<gallery::GalleryPicker>();
      // Set while the object is still dormant, so the desktop dialog is ruled out before the
      // picker wakes.
      picker->useDesktopDialog = false;
      roots.push_back(&pickerGo);

      // The menu controller stays asleep: only its picture hand-over is used here.
      GameObject& menuGo = w.CreateDormant("MenuController");
      // Its object is left out of roots, which is what keeps it and its two child images dormant
      // at the end of Build.
      menu = &menuGo.AddComponent<game::GamePlayUIController>();
      GameObject& front = w.CreateDormant("PlayerProfileFrontPicture", &menuGo.transform());
      menu->PlayerProfileFrontPicture = &front.AddComponent<Image>();
      // The tests look for the driver picture on this child image, not on the front picture that
      // holds it.
      GameObject& logoGo = w.CreateDormant("Logo", &front.transform());
      logo = &logoGo.AddComponent<Image>();

      GameObject& profileGo = w.CreateDormant("ProfilePicturePicker");
      profile = &profileGo.AddComponent<ProfilePicturePicker>();
      profile->imagePicker = picker;
      profile->menuController = menu;
      roots.push_back(&profileGo);

      GameObject& canvas = w.CreateDormant("FrontCanvas");
      canvas.AddComponent<Canvas>();
      canvas.AddComponent<RectTransform>().SetStretch();
      GameObject& previewGo = w.CreateDormant("BillboardPreview", &canvas.transform());
      RectTransform& r = previewGo.AddComponent<RectTransform>();
      r.sizeDelta = {400, 250};
      // The scene picture is in place before the billboard component wakes; the tests expect it to
      // remain when there is no custom picture to show.
      previewGo.AddComponent<Image>().sprite = scenePicture;
      preview = &previewGo.AddComponent<CustomBillboardImage>();
      preview->imagePicker = picker;
      roots.push_back(&canvas);
    }
    GameObject& stageGo = w.CreateDormant("StageBillboard");
    stageGo.AddComponent<SpriteRenderer>().sprite = scenePicture;
    stage = &stageGo.AddComponent<CustomBillboardImage>();
    // In a drive the picker is null here, so the stage billboard has to work without one.
    stage->imagePicker = picker;
    stage->worldSize = {4.0f, 2.5f};
    roots.push_back(&stageGo);
    // Waking comes last, once the references between objects are wired, and goes in the order of
    // roots: picker, profile picker, canvas with its preview, then the stage billboard.
    for (GameObject* root : roots) w.WakeHierarchy(*root);
  }

  // Picks `file` through the billboard button (or the profile's gallery
  // button) and lets the load sequences run.
  void PickForBillboard(const std::string& file) {
    // The button press opens the request that names the output file and its size limit, so it must
    // come before PickFile. The two frames afterwards let the load sequences finish.
    preview->OnPressShowBillboardPicker();
    picker->PickFile(file);
    Frames(2);
  }
  void PickForProfile(const std::string& file) {
    profile->OnPressShowProfilePicker();
    picker->PickFile(file);
    Frames(2);
  }
  // A null sprite gives 0 x 0, so a missing picture shows up as a failed size comparison instead
  // of a crash.
  static std::pair<int, int> SizeOf(const SpriteRef& s) { return s ? std::pair{s->width, s->height} : std::pair{0, 0}; }
  // Decodes the stored PNG bytes, so the size compared is that of the saved picture itself and not
  // the one noted in Prefs.
  static std::pair<int, int> SizeOf(const std::optional<std::vector<std::uint8_t>>& png) {
    return SizeOf(game::SpriteFromPng(png));
  }

  SpriteRef scenePicture;
  gallery::GalleryPicker* picker = nullptr;
  CustomBillboardImage* preview = nullptr;
  CustomBillboardImage* stage = nullptr;
  ProfilePicturePicker* profile = nullptr;
  game::GamePlayUIController* menu = nullptr;
  Image* logo = nullptr;
};

TEST_F(PicturesTest, OnTheFirstStartTheBillboardsShowTheirScenePictures) {
  // The key has to be absent beforehand, or the "No" read after the load would not show that the
  // first start wrote it.
  ASSERT_FALSE(Prefs::HasKey("IsCustomBillboards"));
  ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
  EXPECT_EQ(Prefs::GetString("IsCustomBillboards"), "No");
  EXPECT_EQ(preview->ShownSprite(), scenePicture);
  EXPECT_EQ(stage->ShownSprite(), scenePicture);
  EXPECT_EQ(GameController::Instance().GetSprite(), nullptr);
}

TEST_F(PicturesTest, ABillboardPictureIsStoredAtItsPickedSizeAndShownOnEveryBillboard) {
  ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
  preview->OnPressShowBillboardPicker();
  EXPECT_EQ(GameController::ImagePickerCallFrom, "Billboard");
  EXPECT_EQ(picker->request().outputFileName, "billboardcustomimage.sav");
  EXPECT_EQ(picker->request().maxSize, 1024);
  // The longer side is cut to the request's limit of 1024, so 2048 x 1536 is halved to 1024 x 768.
  picker->PickFile(WritePngFile(pictures + "/yard.png", Solid(2048, 1536, 240, 160, 20)));
  Frames(2);

  GameController& gc = GameController::Instance();
  EXPECT_EQ(SizeOf(gc.GetCustomeBillboard()), std::pair(1024, 768));
  EXPECT_EQ(Prefs::GetInt("WBillboard"), 1024);  // the copy's size, not the gallery original's
  EXPECT_EQ(Prefs::GetInt("HBillboard"), 768);
  EXPECT_EQ(Prefs::GetString("IsCustomBillboards"), "Yes");
  EXPECT_EQ(SizeOf(preview->ShownSprite()), std::pair(1024, 768));
  EXPECT_EQ(SizeOf(stage->ShownSprite()), std::pair(1024, 768));
  EXPECT_EQ(SizeOf(gc.GetSprite()), std::pair(1024, 768));
  // The preview keeps the picture's shape inside its 400 x 250 box; the
  // world board fits it inside 4 x 2.5 m.
  const glm::vec2 box = preview->gameObject().GetComponent<RectTransform>()->sizeDelta;
  // The height fills the box and the width follows the picture's shape: 250 * 1024 / 768 = 333.33,
  // which stays under 400.
  EXPECT_FLOAT_EQ(box.y, 250.0f);
  EXPECT_NEAR(box.x, 333.33f, 0.01f);
  // 768 pixels over 2.5 m is 307.2 pixels per unit, which makes the board 1024 / 307.2 = 3.33 m
  // wide, inside its 4 m.
  EXPECT_FLOAT_EQ(stage->gameObject().GetComponent<SpriteRenderer>()->pixelsPerUnit, 768.0f / 2.5f);
}

TEST_F(PicturesTest, AProfilePickLeavesTheBillboardsAndABillboardPickLeavesTheProfile) {
  ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
  // An upright picture is limited by its height: 1600 becomes 1024 and 1200 becomes 768.
  PickForProfile(WriteJpegFile(pictures + "/me.jpg", Solid(1200, 1600, 30, 60, 200)));
  GameController& gc = GameController::Instance();
  EXPECT_EQ(GameController::ImagePickerCallFrom, "Profile");
  EXPECT_EQ(SizeOf(gc.GetCustome()), std::pair(768, 1024));
  EXPECT_EQ(Prefs::GetInt("W"), 768);
  EXPECT_EQ(Prefs::GetInt("H"), 1024);
  EXPECT_EQ(menu->PlayerCurrentImageNumberTemp, 11);  // the gallery picture became the driver picture
  EXPECT_EQ(SizeOf(logo->sprite), std::pair(768, 1024));
  EXPECT_FALSE(gc.GetCustomeBillboard().has_value());
  EXPECT_EQ(Prefs::GetString("IsCustomBillboards"), "No");
  EXPECT_EQ(preview->ShownSprite(), scenePicture);
  EXPECT_EQ(stage->ShownSprite(), scenePicture);

  const auto profileBytes = gc.GetCustome();
  // Kept as a pointer, so the comparison after the billboard pick shows that the logo still holds
  // the very same sprite, not an equal one loaded again.
  const SpriteRef profileSprite = logo->sprite;
  // Both sides are under 1024, so the picture keeps its 900 x 300 and is not enlarged.
  PickForBillboard(WritePngFile(pictures + "/board.png", Solid(900, 300, 200, 20, 20)));
  EXPECT_EQ(SizeOf(gc.GetCustomeBillboard()), std::pair(900, 300));
  EXPECT_EQ(gc.GetCustome(), profileBytes);
  EXPECT_EQ(Prefs::GetInt("W"), 768);
  EXPECT_EQ(logo->sprite, profileSprite);
}

TEST_F(PicturesTest, AnUnusableBillboardPictureIsLoggedClearsTheFlagAndKeepsTheStoredOne) {
  ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
  GameController& gc = GameController::Instance();
  PickForBillboard(WritePngFile(pictures + "/good.png", Solid(640, 480, 1, 2, 3)));
  // A copy of the stored bytes, against which each failed pick below is compared.
  const auto stored = gc.GetCustomeBillboard();
  ASSERT_TRUE(stored.has_value());

  const std::string bad[] = {WriteCorruptPng(pictures + "/cut.png"), WriteTooWidePng(pictures + "/wide.png"),
                             WriteTooLargeFile(pictures + "/huge.png"), WriteTextFile(pictures + "/notes.png")};
  for (const std::string& file : bad) {
    // Set back to "Yes" for each file, because the previous failure left "No" and the check below
    // would then pass without this one clearing anything.
    Prefs::SetString("IsCustomBillboards", "Yes");
    ::testing::internal::CaptureStderr();
    PickForBillboard(file);
    const std::string log = ::testing::internal::GetCapturedStderr();
    // The message names the picked gallery file, not the copy's path in the data folder.
    EXPECT_NE(log.find("Failed to load texture url:file://" + file), std::string::npos) << log;
    EXPECT_EQ(Prefs::GetString("IsCustomBillboards"), "No") << file;
    EXPECT_EQ(gc.GetCustomeBillboard(), stored) << file;
    EXPECT_EQ(Prefs::GetInt("WBillboard"), 640);
  }

  // The copy vanishing between the pick and the load fails the same way.
  Prefs::SetString("IsCustomBillboards", "Yes");
  ::testing::internal::CaptureStderr();
  // Starts the load step directly on a path that does not exist, passing over the picker. The log
  // therefore names this data folder path.
  preview->StartSequence("LoadImageB", preview->LoadImageB(dir.File("gone.sav")));
  Frames(2);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Failed to load texture url:file://" + dir.File("gone.sav")), std::string::npos) << log;
  EXPECT_EQ(Prefs::GetString("IsCustomBillboards"), "No");
  EXPECT_EQ(gc.GetCustomeBillboard(), stored);
}

TEST_F(PicturesTest, ADriveShowsTheHeldPictureWithoutReadingTheSaveFile) {
  ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
  // Scaled by 1024 / 1500, the height of 1000 becomes 682.67 and is rounded to 683.
  PickForBillboard(WritePngFile(pictures + "/yard.png", Solid(1500, 1000, 240, 160, 20)));
  // The pointer is compared again after the scene change, to show that the drive reuses this
  // sprite object instead of decoding a new one.
  const SpriteRef held = GameController::Instance().GetSprite();
  ASSERT_NE(held, nullptr);

  // With the save file gone, any read would fail: the drive's board shows the held sprite.
  std::filesystem::remove(game::SaveFile::Path());
  ASSERT_TRUE(engine.LoadSceneNow("PlayMode"));
  EXPECT_EQ(stage->ShownSprite(), held);
  // 1024 x 683 on a 4 x 2.5 m face: the height decides.
  EXPECT_FLOAT_EQ(stage->gameObject().GetComponent<SpriteRenderer>()->pixelsPerUnit, 683.0f / 2.5f);

  // Nothing held (as after the boot drops it): the board keeps its scene picture.
  GameController::Instance().DeleteSpriteRenderer();
  Frames(1);
  // The save file is already removed and the held sprite dropped, so the scene picture is the only
  // one left to show.
  ASSERT_TRUE(engine.LoadSceneNow("PlayMode"));
  EXPECT_EQ(stage->ShownSprite(), scenePicture);
}

TEST_F(PicturesTest, TheNextMenuVisitRebuildsBothPicturesFromTheSaveFile) {
  ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
  PickForBillboard(WritePngFile(pictures + "/yard.png", Solid(2000, 1000, 240, 160, 20)));
  PickForProfile(WritePngFile(pictures + "/me.png", Solid(500, 500, 10, 10, 10)));
  // Drops the sprite held in memory, so the sizes checked after the reload can only come from
  // stored data.
  GameController::Instance().DeleteSpriteRenderer();
  Frames(1);

  // Loading the menu again builds new objects, and preview, stage and logo now point at those.
  ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
  EXPECT_EQ(SizeOf(preview->ShownSprite()), std::pair(1024, 512));
  EXPECT_EQ(SizeOf(stage->ShownSprite()), std::pair(1024, 512));
  EXPECT_EQ(SizeOf(GameController::Instance().GetSprite()), std::pair(1024, 512));
  // Unlike the billboards, the new logo stays empty after the load until CustomeImage is called
  // with the cache path.
  EXPECT_EQ(logo->sprite, nullptr);
  profile->CustomeImage(profile->CacheFilePath());
  EXPECT_EQ(SizeOf(logo->sprite), std::pair(500, 500));
  EXPECT_EQ(profile->CacheFilePath(), dir.File("profilecustomimage.sav"));
}

TEST_F(PicturesTest, ACancelledPickStoresNothing) {
  ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
  preview->OnPressShowBillboardPicker();
  ASSERT_TRUE(picker->IsOpen());
  picker->Cancel();
  Frames(2);
  EXPECT_FALSE(picker->IsOpen());
  EXPECT_EQ(GameController::ImagePickerCallFrom, "Billboard");  // kept as it was
  EXPECT_FALSE(GameController::Instance().GetCustomeBillboard().has_value());
  EXPECT_FALSE(GameController::Instance().GetCustome().has_value());
  EXPECT_EQ(Prefs::GetString("IsCustomBillboards"), "No");
  // The size keys are written only with a stored picture, so a cancelled pick must not leave even
  // an empty entry.
  EXPECT_FALSE(Prefs::HasKey("WBillboard"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("billboardcustomimage.sav")));
  EXPECT_EQ(preview->ShownSprite(), scenePicture);
}

}  // namespace
}  // namespace dm::test
