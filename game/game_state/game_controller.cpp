/*
 * Keeps one game-state component alive across scenes and puts the save file behind its getters and
 * setters. Awake claims the single instance, fills in missing preferences and makes sure a save
 * file exists; Instance creates the object if no scene has. Saved values are not cached here, so
 * each access goes to the file, while the static values live only in memory and are lost when the
 * process ends.
 */
#include "game/game_state/game_controller.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/os/screen.h"
#include "engine/prefs/prefs.h"
#include "game/game_state/preference_keys.h"

namespace dm::game {

GameController* GameController::instance_ = nullptr;

std::string GameController::PlayerGender = "Male";
std::string GameController::JobTitle;
std::string GameController::StartingLocation;
std::string GameController::DestinationLocation;
std::string GameController::RewardedAdFor;
// "None" matches neither picker name, so the profile picker ignores a pick until a request has set
// this.
std::string GameController::ImagePickerCallFrom = "None";
std::string GameController::ToughOrEasyMode = "Tough";
int GameController::JobRewardAmount = 0;
int GameController::CurrentJobIndex = 0;
int GameController::CurrentTrailer = 1;
float GameController::ThisTruckTotalFuel = 0.0f;
float GameController::TruckMaxSpeed = 0.0f;
bool GameController::IsFirstTime = true;
bool GameController::IsRestarting = false;

// These values repeat the initialisers above; change both together, or a reset will differ from a
// fresh process.
void GameController::ResetClassWideValues() {
  PlayerGender = "Male";
  JobTitle.clear();
  StartingLocation.clear();
  DestinationLocation.clear();
  RewardedAdFor.clear();
  ImagePickerCallFrom = "None";
  ToughOrEasyMode = "Tough";
  JobRewardAmount = 0;
  CurrentJobIndex = 0;
  CurrentTrailer = 1;
  ThisTruckTotalFuel = 0.0f;
  TruckMaxSpeed = 0.0f;
  IsFirstTime = true;
  IsRestarting = false;
}

void GameController::Register(TypeBuilder<GameController>& t) {
  t.Field("TotalCash", &GameController::TotalCash);
  t.Field("IsGameOver", &GameController::IsGameOver);
  t.Static("PlayerGender", &PlayerGender);
  t.Static("JobTitle", &JobTitle);
  t.Static("StartingLocation", &StartingLocation);
  t.Static("DestinationLocation", &DestinationLocation);
  t.Static("RewardedAdFor", &RewardedAdFor);
  t.Static("ImagePickerCallFrom", &ImagePickerCallFrom);
  t.Static("ToughOrEasyMode", &ToughOrEasyMode);
  t.Static("JobRewardAmount", &JobRewardAmount);
  t.Static("CurrentJobIndex", &CurrentJobIndex);
  t.Static("CurrentTrailer", &CurrentTrailer);
  t.Static("ThisTruckTotalFuel", &ThisTruckTotalFuel);
  t.Static("TruckMaxSpeed", &TruckMaxSpeed);
  t.Static("IsFirstTime", &IsFirstTime);
  t.Static("IsRestarting", &IsRestarting);
  // Script access to the operations that take one value.
  t.Handler("ResetSettings", &GameController::ResetSettings);
  t.Handler("SetCurrentTruck", &GameController::SetCurrentTruck);
  t.Handler("SetUnlockThisTruck", &GameController::SetUnlockThisTruck);
  t.Handler("SetTotalCash", &GameController::SetTotalCash);
  t.Handler("DeleteSpriteRenderer", &GameController::DeleteSpriteRenderer);
}

void RegisterGameStateTypes() { TypeRegistry::Instance().Register<GameController>(); }

bool GameController::HasInstance() { return instance_ != nullptr; }

GameController& GameController::Instance() {
  if (!instance_) {
    // Created on demand: starting cash 0, as nothing configured it.
    GameObject& go = World::Current().CreateObject("GameController");
    // The return below relies on Awake having set instance_ by the time AddComponent returns.
    go.AddComponent<GameController>();
  }
  return *instance_;
}

void GameController::Awake() {
  // Done before the duplicate check, so even a copy that is about to go restores normal time speed
  // and keeps the screen awake.
  Time::SetTimeScale(1.0f);
  Screen::SetSleepTimeout(Screen::kNeverSleep);
  if (instance_ && instance_ != this) {
    // Immediate destruction takes this component with it, so nothing may touch its members
    // afterwards; the return also keeps the copy away from preferences and save file.
    World::Current().DestroyImmediate(gameObject());
    return;
  }
  instance_ = this;
  World::Current().KeepAcrossLoads(gameObject());
  // Comes after the instance is claimed, so only the surviving service writes defaults.
  WriteCreationDefaults();
  CreateSaveFileIfMissing();
}

void GameController::OnDestroy() {
  // A discarded copy is destroyed as well; without this test it would clear the pointer to the
  // live service.
  if (instance_ == this) instance_ = nullptr;
}

void GameController::WriteCreationDefaults() {
  // Only absent keys are written, so choices the player made earlier survive a restart.
  for (const PreferenceKey& k : PreferenceCatalogue())
    if (k.creationDefault && !Prefs::HasKey(k.key)) WritePreference(k.key, k.kind, k.defaultText);
}

void GameController::CreateSaveFileIfMissing() {
  if (SaveFile::Exists()) {
    try {
      // The result is dropped: the read only tests whether the file can be parsed. On failure
      // control falls through to writing a new one.
      SaveFile::Read();
      return;
    } catch (const SaveFileError& e) {
      // A save that can never be read again would lock the player out for
      // good: keep the bad file beside for inspection and start afresh.
      const std::string kept = SaveFile::Path() + ".corrupt";
      std::rename(SaveFile::Path().c_str(), kept.c_str());
      Log::Error(std::string(e.what()) + "; it is kept as \"" + kept + "\" and a new save file is started");
    }
  }
  // Reached when there was no file or the old one was unreadable. The truck roster is not filled
  // in here; that is left to PopulateTrucksData.
  TruckGameData fresh;
  // This is the component's configured starting cash, which is 0 for a service created on demand
  // by Instance.
  fresh.TotalCash = TotalCash;
  fresh.IsProfileCreated = false;
  fresh.PlayerName = "Player Name";
  fresh.PlayerGender = "Male";
  fresh.PlayerCompanyName = "Compnay Name";
  fresh.GameLanguage = "English";
  fresh.PlayerCurrentImageNumber = 1;
  fresh.PlayerCompanyCurrentImageNumber = 1;
  fresh.PlayerCountryCurrentImageNumber = 1;
  fresh.IsTrucksDataPopulated = false;
  fresh.TotalTrucks = 0;
  fresh.CurrentTruck = 0;
  try {
    SaveFile::Write(fresh);
  } catch (const SaveFileError& e) {
    // Logged rather than thrown, so that Awake still completes when the file cannot be written.
    Log::Error(e.what());
  }
}

void GameController::SetPlayerProfile(const std::string& PlayerName, const std::string& PlayerGender_,
                                      const std::string& PlayerCompanyName, const std::string& GameLanguage,
                                      int PlayerCurrentImageNumber, int PlayerCompanyCurrentImageNumber,
                                      int PlayerCountryCurrentImageNumber) {
  // Starting from the stored record preserves cash, roster and pictures, which a new record would
  // wipe. The static PlayerGender is not updated here; only the saved one changes.
  TruckGameData d = SaveFile::Read();
  d.IsProfileCreated = true;
  d.PlayerName = PlayerName;
  d.PlayerGender = PlayerGender_;
  d.PlayerCompanyName = PlayerCompanyName;
  d.GameLanguage = GameLanguage;
  d.PlayerCurrentImageNumber = PlayerCurrentImageNumber;
  d.PlayerCompanyCurrentImageNumber = PlayerCompanyCurrentImageNumber;
  d.PlayerCountryCurrentImageNumber = PlayerCountryCurrentImageNumber;
  SaveFile::Write(d);
}

PlayerProfile GameController::GetPlayerProfile() {
  const TruckGameData d = SaveFile::Read();
  return {d.IsProfileCreated,
          d.PlayerName,
          d.PlayerGender,
          d.PlayerCompanyName,
          d.GameLanguage,
          d.PlayerCurrentImageNumber,
          d.PlayerCompanyCurrentImageNumber,
          d.PlayerCountryCurrentImageNumber};
}

void GameController::ResetSettings() {
  // Unlike the creation defaults, this overwrites keys that already have a value. The save file is
  // not touched.
  for (const ResetValue& r : ResetValues()) WritePreference(r.key, r.kind, r.value);
}

void GameController::PopulateTrucksData(int _TotalTrucks, const std::vector<bool>& IsTruckUnlockedOrNot) {
  TruckGameData d = SaveFile::Read();
  // The first call wins: once a roster is stored, later calls change nothing, so unlocked trucks
  // and the current choice are not reset.
  if (d.IsTrucksDataPopulated) return;
  d.IsTrucksDataPopulated = true;
  d.TotalTrucks = _TotalTrucks;
  d.CurrentTruck = 0;
  d.TruckUnlockedOrNot = IsTruckUnlockedOrNot;
  SaveFile::Write(d);
}

void GameController::SetCurrentTruck(int _CurrentTruck) {
  TruckGameData d = SaveFile::Read();
  // The index is stored without a range check; callers must pass one that fits the roster.
  d.CurrentTruck = _CurrentTruck;
  SaveFile::Write(d);
}

int GameController::GetTruckData(const std::string& ReturnThisData) {
  const TruckGameData d = SaveFile::Read();
  if (ReturnThisData == "CurrentTruck") return d.CurrentTruck;
  if (ReturnThisData == "TotalTrucks") return d.TotalTrucks;
  // An unknown name gives 0, which cannot be told apart from a real 0 such as the first truck.
  // Names must match exactly, including case.
  return 0;
}

namespace {
// Guards access to the roster, which is optional until it has been populated. With five trucks,
// indices 0 to 4 pass, while -1 and 5 throw.
void CheckTruckIndex(const TruckGameData& d, int index) {
  if (!d.TruckUnlockedOrNot)
    throw SaveFileError("truck " + std::to_string(index) + ": the truck roster is not stored yet");
  if (index < 0 || static_cast<size_t>(index) >= d.TruckUnlockedOrNot->size())
    throw SaveFileError("truck " + std::to_string(index) + " is outside the roster of " +
                        std::to_string(d.TruckUnlockedOrNot->size()));
}
}  // namespace

void GameController::SetUnlockThisTruck(int _TruckNumber) {
  TruckGameData d = SaveFile::Read();
  // Checked before the change, so a bad index throws with nothing written.
  CheckTruckIndex(d, _TruckNumber);
  (*d.TruckUnlockedOrNot)[static_cast<size_t>(_TruckNumber)] = true;
  SaveFile::Write(d);
}

bool GameController::GetThisTruckUnlockedOrNot(int index) {
  const TruckGameData d = SaveFile::Read();
  CheckTruckIndex(d, index);
  return (*d.TruckUnlockedOrNot)[static_cast<size_t>(index)];
}

void GameController::SetTotalCash(int _Amount) {
  TruckGameData d = SaveFile::Read();
  // Replaces the balance rather than adding to it: with 500 stored, passing 200 leaves 200. A
  // caller that awards cash must add it to GetTotalCash first.
  d.TotalCash = _Amount;
  SaveFile::Write(d);
}

int GameController::GetTotalCash() { return SaveFile::Read().TotalCash; }

void GameController::SetCustome(const std::optional<std::vector<uint8_t>>& _texture) {
  TruckGameData d = SaveFile::Read();
  // Passing nullopt removes the stored profile picture; the billboard's picture is a separate
  // member and stays.
  d.texture = _texture;
  SaveFile::Write(d);
}

std::optional<std::vector<uint8_t>> GameController::GetCustome() { return SaveFile::Read().texture; }

void GameController::SetCustomeBillboard(const std::optional<std::vector<uint8_t>>& _billboardtexture) {
  TruckGameData d = SaveFile::Read();
  d.CustomBillboardTexture = _billboardtexture;
  SaveFile::Write(d);
}

std::optional<std::vector<uint8_t>> GameController::GetCustomeBillboard() {
  return SaveFile::Read().CustomBillboardTexture;
}

void GameController::AddSpriteRenderer(SpriteRef sprite) {
  // An existing renderer is reused, so a new picture replaces the held one and GetSprite has a
  // single place to look.
  SpriteRenderer* r = gameObject().GetComponent<SpriteRenderer>();
  if (!r) {
    r = &gameObject().AddComponent<SpriteRenderer>();
    r->SetEnabled(false);  // it only carries the picture; nothing draws it at the service's place
  }
  r->sprite = std::move(sprite);
}

void GameController::DeleteSpriteRenderer() {
  // Does nothing when no picture is held, so it can be called without asking first.
  if (SpriteRenderer* r = gameObject().GetComponent<SpriteRenderer>()) World::Current().Destroy(*r);
}

SpriteRef GameController::GetSprite() const {
  SpriteRenderer* r = gameObject().GetComponent<SpriteRenderer>();
  // Null means either that there is no renderer or that the renderer was given a null sprite.
  return r ? r->sprite : nullptr;
}

}  // namespace dm::game
