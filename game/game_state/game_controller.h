#pragma once
// The game-state service: the one process-wide owner of the save file (cash,
// profile, truck roster, two pictures), the preference defaults written at
// its creation, the class-wide values one scene hands to the next, and one
// picture held across scene changes. Reached through Instance(); a copy that
// a later scene brings along destroys itself at creation.
//
// Every getter reads the whole save file; every setter reads it, changes
// members and writes it whole. A failed access throws SaveFileError, which
// ends the calling handler with the file left as it was.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/ui/sprite.h"
#include "game/game_state/save_file.h"

namespace dm::game {

struct PlayerProfile {
  bool IsProfileCreated = false;
  std::string PlayerName, PlayerGender, PlayerCompanyName, GameLanguage;
  int PlayerCurrentImageNumber = 1, PlayerCompanyCurrentImageNumber = 1, PlayerCountryCurrentImageNumber = 1;
};

class GameController : public Component {
  DM_COMPONENT(GameController)
 public:
  static void Register(TypeBuilder<GameController>& t);

  // Starting cash written into a new save file (configured in the boot scene).
  int TotalCash = 0;
  // Game-over latch of the current drive.
  bool IsGameOver = false;

  // Class-wide values: the hand-over between scenes, alive for the process.
  static std::string PlayerGender;
  static std::string JobTitle;
  static std::string StartingLocation;
  static std::string DestinationLocation;
  static std::string RewardedAdFor;
  static std::string ImagePickerCallFrom;
  static std::string ToughOrEasyMode;
  static int JobRewardAmount;
  static int CurrentJobIndex;
  static int CurrentTrailer;
  static float ThisTruckTotalFuel;
  static float TruckMaxSpeed;
  static bool IsFirstTime;
  static bool IsRestarting;
  // Back to their initial values (a new process; tools and tests).
  static void ResetClassWideValues();

  // The live service, created on a new object "GameController" when there is none.
  static GameController& Instance();
  static bool HasInstance();

  void Awake() override;
  void OnDestroy() override;

  void SetPlayerProfile(const std::string& PlayerName, const std::string& PlayerGender,
                        const std::string& PlayerCompanyName, const std::string& GameLanguage,
                        int PlayerCurrentImageNumber, int PlayerCompanyCurrentImageNumber,
                        int PlayerCountryCurrentImageNumber);
  PlayerProfile GetPlayerProfile();
  void ResetSettings();
  void PopulateTrucksData(int _TotalTrucks, const std::vector<bool>& IsTruckUnlockedOrNot);
  void SetCurrentTruck(int _CurrentTruck);
  int GetTruckData(const std::string& ReturnThisData);
  void SetUnlockThisTruck(int _TruckNumber);
  bool GetThisTruckUnlockedOrNot(int index);
  void SetTotalCash(int _Amount);
  int GetTotalCash();
  void SetCustome(const std::optional<std::vector<uint8_t>>& _texture);
  std::optional<std::vector<uint8_t>> GetCustome();
  void SetCustomeBillboard(const std::optional<std::vector<uint8_t>>& _billboardtexture);
  std::optional<std::vector<uint8_t>> GetCustomeBillboard();

  // The held picture.
  void AddSpriteRenderer(SpriteRef sprite);
  void DeleteSpriteRenderer();
  SpriteRef GetSprite() const;

 private:
  void WriteCreationDefaults();
  void CreateSaveFileIfMissing();
  static GameController* instance_;
};

// Registers the game-state types.
void RegisterGameStateTypes();

}  // namespace dm::game
