// The game-state service: creation defaults, the save file's operations and
// their failures, the single instance, and the held picture.
#include "game/game_state/game_controller.h"

#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "game/game_state/preference_keys.h"
#include "tests/game/game_fixture.h"

namespace dm::test {
namespace {

using game::GameController;
using game::SaveFileError;
using ::testing::ElementsAre;

// Exercises the game-state service against a preference store and a save file in a temporary
// folder. PlaceService creates the service with a given starting cash; creation fills in missing
// preferences and makes a save file if there is none. After that, getters and setters work on the
// file itself, so the tests compare its bytes or its decoded content to prove that a call wrote
// something or left it alone. Preferences must be stored or the file damaged before PlaceService
// when a test is about what creation does with them.
TEST_F(GameTest, FirstStartWritesTheNineteenDefaultsInTheirKinds) {
  PlaceService(5000);
  struct Expected {
    const char* key;
    PrefKind kind;
    const char* value;
  };
  // Written out by hand, not taken from the catalogue, so a slip in the table shows.
  const Expected defaults[] = {
      {"SteeringControl", PrefKind::Text, "Arrows"},
      {"Graphics", PrefKind::Text, "Low"},
      {"Shadows", PrefKind::Text, "Off"},
      {"AntiAliasing", PrefKind::Text, "Off"},
      {"CameraFar", PrefKind::Text, "200m"},
      {"Effects", PrefKind::Text, "Off"},
      {"TextureQuality", PrefKind::Text, "Full"},
      {"ControlSide", PrefKind::Text, "Left"},
      {"VehicleControl", PrefKind::Text, "Arrows"},
      {"SfxVolume", PrefKind::Float, "0"},
      {"MusicVolume", PrefKind::Float, "-15"},
      {"MasterVolume", PrefKind::Float, "0"},
      {"PlaylistRandom", PrefKind::Text, "Yes"},
      {"IsPlayingPlaylist", PrefKind::Text, "Yes"},
      {"IsOneTime", PrefKind::Text, "Yes"},
      {"Transparency", PrefKind::Float, "1"},
      {"TransparencyFirstTime", PrefKind::Text, "No"},
      {"IsTruckTutorial", PrefKind::Text, "Yes"},
      {"IsMainTurtorial", PrefKind::Text, "Yes"},
  };
  const PrefStore& p = PrefStore::Global();
  // The equal count catches a default that is written but not listed above; the loop alone would
  // find only missing or wrong ones.
  EXPECT_EQ(p.values().size(), std::size(defaults));
  for (const Expected& e : defaults) {
    PrefKind kind;
    // The kind is checked apart from the value because the comparison below works on text, where
    // the number 0 and the string "0" would look the same.
    ASSERT_TRUE(p.KindOf(e.key, kind)) << e.key;
    EXPECT_EQ(kind, e.kind) << e.key;
    EXPECT_EQ(PrefValueText(p.values().at(e.key)), e.value) << e.key;
  }
}

TEST_F(GameTest, CreationKeepsStoredValuesAndResetWritesItsThirteen) {
  // Stored before the service exists, so creation must find these values and keep them. Its own
  // default for this key would be -15.
  Prefs::SetFloat("MusicVolume", -3.0f);
  Prefs::SetString("IsPlayingPlaylist", "No");
  Prefs::SetFloat("Transparency", 0.4f);
  Prefs::SetFloat("Vehicle0CurrentFuel", 12.5f);
  Prefs::SetString("IsTruckTutorial", "No");
  GameController& gc = PlaceService(0);
  EXPECT_EQ(Prefs::GetFloat("MusicVolume"), -3.0f);
  // These three are set to something other than what the reset writes, so each check below proves
  // a change.
  Prefs::SetString("Graphics", "High");
  Prefs::SetString("TextureQuality", "Full");
  Prefs::SetString("PlaylistRandom", "Yes");
  gc.ResetSettings();
  // The reset has values of its own that differ from the creation defaults: music volume 0 instead
  // of -15, texture quality Half instead of Full, and random order No instead of Yes.
  EXPECT_EQ(Prefs::GetFloat("MusicVolume"), 0.0f);
  EXPECT_EQ(Prefs::GetString("Graphics"), "Low");
  EXPECT_EQ(Prefs::GetString("TextureQuality"), "Half");
  EXPECT_EQ(Prefs::GetString("PlaylistRandom"), "No");
  // Untouched by the reset:
  EXPECT_EQ(Prefs::GetString("IsPlayingPlaylist"), "No");
  // The creation default is 1, so a reset that reached this key would show.
  EXPECT_EQ(Prefs::GetFloat("Transparency"), 0.4f);
  EXPECT_EQ(Prefs::GetFloat("Vehicle0CurrentFuel"), 12.5f);
  EXPECT_EQ(Prefs::GetString("IsTruckTutorial"), "No");
  EXPECT_EQ(Prefs::GetString("IsOneTime"), "Yes");
}

TEST_F(GameTest, FreshSaveFileHoldsTheStartingValues) {
  GameController& gc = PlaceService(5000);
  const game::PlayerProfile p = gc.GetPlayerProfile();
  EXPECT_FALSE(p.IsProfileCreated);
  EXPECT_EQ(p.PlayerName, "Player Name");
  EXPECT_EQ(p.PlayerGender, "Male");
  EXPECT_EQ(p.PlayerCompanyName, "Compnay Name");
  EXPECT_EQ(p.GameLanguage, "English");
  EXPECT_EQ(p.PlayerCurrentImageNumber, 1);
  EXPECT_EQ(p.PlayerCompanyCurrentImageNumber, 1);
  EXPECT_EQ(p.PlayerCountryCurrentImageNumber, 1);
  EXPECT_EQ(gc.GetTotalCash(), 5000);
  // A picture that was never set reads as no value, which is different from an empty list of
  // bytes.
  EXPECT_FALSE(gc.GetCustome().has_value());
  EXPECT_FALSE(gc.GetCustomeBillboard().has_value());
  EXPECT_EQ(gc.GetTruckData("TotalTrucks"), 0);
}

TEST_F(GameTest, AnExistingSaveIsNotReplacedAtCreation) {
  GameController& first = PlaceService(5000);
  first.SetTotalCash(1234);
  // The first service has to go, or the next one would destroy itself as a duplicate and creation
  // would not be tested. The save file stays on disk, so 1234 must win over the 5000 passed in
  // below.
  engine.world().DestroyImmediate(first.gameObject());
  GameController& again = PlaceService(5000);
  EXPECT_EQ(again.GetTotalCash(), 1234);
}

TEST_F(GameTest, ASecondServiceDestroysItselfAndTheFirstStays) {
  GameController& first = PlaceService(10);
  // A static value, used to show that the duplicate doesn't reset shared state while it wakes.
  GameController::CurrentTrailer = 3;
  GameObject& second = engine.world().CreateObject("Later");
  // The object is active, so the duplicate wakes and removes its whole object inside this call.
  // The reference is dead from here on.
  second.AddComponent<GameController>();
  EXPECT_EQ(engine.world().FindByPath("Later"), nullptr);
  EXPECT_EQ(&GameController::Instance(), &first);
  EXPECT_EQ(GameController::CurrentTrailer, 3);
  // The service outlives the scene's objects, which lets it carry state from one scene to the
  // next.
  engine.world().ClearScene();  // a scene change
  EXPECT_EQ(&GameController::Instance(), &first);
}

TEST_F(GameTest, InstanceCreatesABareServiceWhenThereIsNone) {
  // With no scene to supply a starting cash the amount is 0, but the preference defaults are
  // written as usual.
  GameController& gc = GameController::Instance();
  EXPECT_EQ(gc.gameObject().name(), "GameController");
  EXPECT_EQ(gc.GetTotalCash(), 0);
  EXPECT_TRUE(Prefs::HasKey("IsTruckTutorial"));
}

TEST_F(GameTest, RosterIsStoredOnceAndLooksUpByExactName) {
  GameController& gc = PlaceService(0);
  gc.PopulateTrucksData(3, {true, false, false});
  gc.SetCurrentTruck(2);
  // Taken after the current truck was set, so the comparison proves that a second roster changes
  // neither the truck list nor the selection.
  const std::string before = SaveBytes();
  gc.PopulateTrucksData(5, {true, true, true, true, true});
  EXPECT_EQ(SaveBytes(), before);
  EXPECT_EQ(gc.GetTruckData("TotalTrucks"), 3);
  EXPECT_EQ(gc.GetTruckData("CurrentTruck"), 2);
  // A name that doesn't match exactly gives 0 and no error, so a caller can't tell a misspelt name
  // from a real zero.
  EXPECT_EQ(gc.GetTruckData("currenttruck"), 0);
  EXPECT_EQ(gc.GetTruckData(""), 0);
  EXPECT_FALSE(gc.GetThisTruckUnlockedOrNot(1));
  gc.SetUnlockThisTruck(1);
  EXPECT_TRUE(gc.GetThisTruckUnlockedOrNot(1));
}

TEST_F(GameTest, OutOfRangeTrucksFailWithoutWriting) {
  GameController& gc = PlaceService(0);
  // Before a roster is stored there are no trucks at all, so even index 0 is out of range.
  EXPECT_THROW(gc.SetUnlockThisTruck(0), SaveFileError);  // no roster yet
  EXPECT_THROW(gc.GetThisTruckUnlockedOrNot(0), SaveFileError);
  gc.PopulateTrucksData(3, {true, false, false});
  const std::string before = SaveBytes();
  // Three trucks have the indices 0 to 2, so 3 is the first one past the end. The getter throws as
  // well, instead of reporting the truck as locked.
  for (int index : {3, -1, 100}) {
    EXPECT_THROW(gc.SetUnlockThisTruck(index), SaveFileError) << index;
    EXPECT_THROW(gc.GetThisTruckUnlockedOrNot(index), SaveFileError) << index;
  }
  EXPECT_EQ(SaveBytes(), before);
}

TEST_F(GameTest, AShorterNameAfterALongerOneReadsBack) {
  GameController& gc = PlaceService(0);
  gc.SetPlayerProfile("Alexandra Konstantinopoulou", "Female", "Long Haul Freight Company", "English", 2, 3, 4);
  const size_t longer = SaveBytes().size();
  gc.SetPlayerProfile("Al", "Male", "Co", "English", 1, 1, 1);
  // Writing over the start of the old file would leave the tail of the longer record behind it and
  // keep the size the same.
  EXPECT_LT(SaveBytes().size(), longer);  // the whole file is the new stream
  const game::PlayerProfile p = gc.GetPlayerProfile();
  // The caller passes no such flag; storing a profile sets it.
  EXPECT_TRUE(p.IsProfileCreated);
  EXPECT_EQ(p.PlayerName, "Al");
  EXPECT_EQ(p.PlayerCompanyName, "Co");
}

TEST_F(GameTest, PicturesRoundTrip) {
  GameController& gc = PlaceService(0);
  // 65536 bytes, one more than a 16-bit length can count, so a picture of this size would show a
  // length cut short. The bytes are no real image, since the service stores them without decoding.
  const std::vector<uint8_t> png(1 << 16, 0x7f);
  gc.SetCustome(png);
  gc.SetCustomeBillboard(std::vector<uint8_t>{1, 2, 3});
  EXPECT_EQ(gc.GetCustome(), png);
  EXPECT_EQ(gc.GetCustomeBillboard(), (std::vector<uint8_t>{1, 2, 3}));
  // Passing no value removes the stored picture.
  gc.SetCustome(std::nullopt);
  EXPECT_FALSE(gc.GetCustome().has_value());
}

TEST_F(GameTest, AMissingSaveFileFailsEveryAccessAndIsNotRecreated) {
  GameController& gc = PlaceService(0);
  // Deleted while the service is running. Only creation makes a save file, so each later access
  // has to fail, and a setter must not bring back a file that has lost everything else.
  std::remove(game::SaveFile::Path().c_str());
  EXPECT_THROW(gc.GetTotalCash(), SaveFileError);
  EXPECT_THROW(gc.SetTotalCash(5), SaveFileError);
  EXPECT_THROW(gc.GetPlayerProfile(), SaveFileError);
  EXPECT_FALSE(Files::Exists(game::SaveFile::Path()));
}

TEST_F(GameTest, AnUnreadableSaveIsKeptAsideAndStartedAfresh) {
  // Written before the service exists, so creation is what meets the damaged file.
  dir.Write("GameData.Marrowvane", "this is not a save file");
  // The failure is expected here, so its log output is kept out of the test run.
  Log::SetQuiet(true);
  GameController& gc = PlaceService(700);
  Log::SetQuiet(false);
  EXPECT_EQ(dir.Read("GameData.Marrowvane.corrupt"), "this is not a save file");
  EXPECT_EQ(gc.GetTotalCash(), 700);
}

TEST_F(GameTest, AFailedAccessEndsOnlyTheHandler) {
  GameController& gc = PlaceService(0);
  const game::TruckGameData before = game::SaveFile::Read();
  // Looked up by type and handler name, the way a caller without the C++ type would reach the
  // method.
  const HandlerInfo* h = TypeRegistry::Instance().Find("GameController")->Handler("SetUnlockThisTruck");
  ASSERT_NE(h, nullptr);
  HandlerArg arg;
  arg.kind = ArgKind::Int;
  // No roster has been stored, so truck 9 doesn't exist and the method throws. The invoker has to
  // catch that, or the exception would end this test.
  arg.integer = 9;
  Log::SetQuiet(true);
  InvokeHandler(*h, &gc, arg);  // logged, not thrown
  Log::SetQuiet(false);
  // Compares the decoded record, so every stored field counts, not just the roster.
  EXPECT_EQ(game::SaveFile::Read(), before);
}

TEST_F(GameTest, TheHeldPictureGoesAtTheEndOfTheFrame) {
  GameController& gc = PlaceService(0);
  auto sprite = std::make_shared<Sprite>();
  sprite->width = 4;
  gc.AddSpriteRenderer(sprite);
  auto other = std::make_shared<Sprite>();
  gc.AddSpriteRenderer(other);  // the same renderer gets the new sprite
  // Adding a second picture reuses the renderer already there, so the object never collects more
  // than one.
  EXPECT_EQ(gc.gameObject().GetComponents<SpriteRenderer>().size(), 1u);
  EXPECT_EQ(gc.GetSprite(), other);
  // Removal is only requested here and carried out when the frame ends, so code later in the same
  // frame can still read the sprite.
  gc.DeleteSpriteRenderer();
  EXPECT_EQ(gc.GetSprite(), other);  // still there until the frame ends
  Frames();
  EXPECT_EQ(gc.GetSprite(), nullptr);
  gc.DeleteSpriteRenderer();  // none: nothing happens
}

}  // namespace
}  // namespace dm::test
