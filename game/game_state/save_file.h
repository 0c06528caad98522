#pragma once
// The save file "GameData.Marrowvane" in the persistent data folder: one
// TruckGameData record. Reads decode the whole file; writes replace it whole
// and crash-safely (a temporary file beside it, flushed, then renamed over
// it), so a crash mid-write never leaves a half-written save.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "game/game_state/save/truck_game_data.h"

namespace dm::game {

// A save-file access that failed: the calling handler ends here and the
// file stays as it was.
struct SaveFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SaveFile {
 public:
  static std::string Path();
  static bool Exists();
  // Throws SaveFileError naming the file when it is missing or cannot be decoded.
  static TruckGameData Read();
  // Throws SaveFileError when the file cannot be written.
  static void Write(const TruckGameData& data);
  // The record as one JSON object: byte arrays as their length, null as null.
  static nlohmann::ordered_json ToJson(const TruckGameData& data);
};

}  // namespace dm::game
