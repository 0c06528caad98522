#pragma once
// The one record of the save file: the player's cash, profile, truck roster
// and two pictures. Members are declared in file order; the save codec
// writes and expects them in exactly this order with exactly these names.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dm::game {

struct TruckGameData {
  int32_t TotalCash = 0;
  bool IsProfileCreated = false;
  // UTF-8 texts. The writer never writes them as null; a null text read
  // from a file becomes "".
  std::string PlayerName, PlayerGender, PlayerCompanyName, GameLanguage;
  int32_t PlayerCurrentImageNumber = 1, PlayerCompanyCurrentImageNumber = 1, PlayerCountryCurrentImageNumber = 1;
  std::optional<std::vector<uint8_t>> texture;  // PNG bytes of the player's picture, or null
  bool IsTrucksDataPopulated = false;
  int32_t TotalTrucks = 0, CurrentTruck = 0;
  std::optional<std::vector<bool>> TruckUnlockedOrNot;         // one entry per truck, or null
  std::optional<std::vector<uint8_t>> CustomBillboardTexture;  // PNG bytes, or null
  bool operator==(const TruckGameData&) const = default;
};

}  // namespace dm::game
