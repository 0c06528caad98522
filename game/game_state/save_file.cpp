/*
 * Moves one TruckGameData record between disk and memory. Read loads all bytes and passes them to
 * the decoder, Write runs the encoder and then replaces the file, and both turn a failed step into
 * a SaveFileError that carries the lower layer's message. ToJson leaves the disk alone and only
 * reshapes a record it is given.
 */
#include "game/game_state/save_file.h"

#include "engine/core/trace.h"
#include "engine/files/files.h"
#include "game/game_state/save/save_codec.h"

namespace dm::game {

std::string SaveFile::Path() { return DataFolder::Path() + "/GameData.Marrowvane"; }

bool SaveFile::Exists() { return Files::Exists(Path()); }

TruckGameData SaveFile::Read() {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!Files::ReadAll(Path(), bytes, error)) throw SaveFileError("save file: " + error);
  SaveDecodeResult r = DecodeTruckGameData(bytes);
  if (!r.ok) throw SaveFileError("save file " + Path() + ": " + r.error);
  // `r.data` is a member, so a plain return would copy it, picture bytes included; the move avoids
  // that.
  return std::move(r.data);
}

void SaveFile::Write(const TruckGameData& data) {
  // Encoding finishes in memory before the file is touched, so an exception here leaves the old
  // save in place.
  const std::vector<uint8_t> bytes = EncodeTruckGameData(data);
  std::string error;
  if (!Files::WriteAtomic(Path(), bytes.data(), bytes.size(), error)) throw SaveFileError("save file: " + error);
  Trace::Emit("save", {{"bytes", bytes.size()}});
}

nlohmann::ordered_json SaveFile::ToJson(const TruckGameData& d) {
  auto bytes = [](const std::optional<std::vector<uint8_t>>& v) {
    return v ? nlohmann::ordered_json(v->size()) : nlohmann::ordered_json();
  };
  // Starts as JSON null and stays so when the list is absent; a present but empty list becomes [].
  nlohmann::ordered_json unlocked;
  if (d.TruckUnlockedOrNot) {
    unlocked = nlohmann::ordered_json::array();
    for (bool b : *d.TruckUnlockedOrNot) unlocked.push_back(b);
  }
  return nlohmann::ordered_json{
      {"TotalCash", d.TotalCash},
      {"IsProfileCreated", d.IsProfileCreated},
      {"PlayerName", d.PlayerName},
      {"PlayerGender", d.PlayerGender},
      {"PlayerCompanyName", d.PlayerCompanyName},
      {"GameLanguage", d.GameLanguage},
      {"PlayerCurrentImageNumber", d.PlayerCurrentImageNumber},
      {"PlayerCompanyCurrentImageNumber", d.PlayerCompanyCurrentImageNumber},
      {"PlayerCountryCurrentImageNumber", d.PlayerCountryCurrentImageNumber},
      {"texture", bytes(d.texture)},
      {"IsTrucksDataPopulated", d.IsTrucksDataPopulated},
      {"TotalTrucks", d.TotalTrucks},
      {"CurrentTruck", d.CurrentTruck},
      {"TruckUnlockedOrNot", unlocked},
      {"CustomBillboardTexture", bytes(d.CustomBillboardTexture)},
  };
}

}  // namespace dm::game
