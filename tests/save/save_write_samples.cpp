// Writes save streams for the checks that run outside this process:
//
//   save_write_samples DIR          (DIR is created if needed)
//                                   DIR/writer_sample.nrbf + .json (the
//                                   record as the Python reader must print
//                                   it), DIR/other_writer.nrbf + .json, and
//                                   DIR/truncated.nrbf (must be rejected)
//   save_write_samples --seeds DIR  fuzz seed files: writer outputs and the
//                                   hand-written fixtures

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/game_state/save/save_codec.h"
#include "game/game_state/save_file.h"
#include "tests/save/hand_fixtures.h"

namespace {

using dm::game::TruckGameData;

TruckGameData Sample() {
  TruckGameData d;
  d.TotalCash = 98765;
  d.IsProfileCreated = true;
  d.PlayerName = "Zoë Ålund";
  d.PlayerGender = "Female";
  d.PlayerCompanyName = "Zoë Ålund";       // shared with PlayerName
  d.GameLanguage = std::string(150, 'L');  // two-byte length prefix
  d.PlayerCurrentImageNumber = 3;
  d.PlayerCompanyCurrentImageNumber = 5;
  d.PlayerCountryCurrentImageNumber = 9;
  d.texture = std::vector<uint8_t>(321, 0x7F);
  d.IsTrucksDataPopulated = true;
  d.TotalTrucks = 4;
  d.CurrentTruck = 2;
  d.TruckUnlockedOrNot = std::vector<bool>{true, true, false, true};
  d.CustomBillboardTexture = std::nullopt;
  return d;
}

// The record as the reader prints it: byte arrays as their length (the
// game's own --dump-save form).
nlohmann::json AsJson(const TruckGameData& d) { return nlohmann::json::parse(dm::game::SaveFile::ToJson(d).dump()); }

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::cerr << "save_write_samples: cannot write " << path << "\n";
  return static_cast<bool>(out);
}

bool WriteJson(const std::string& path, const nlohmann::json& json) {
  const std::string text = json.dump(1) + "\n";
  return WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
  namespace t = dm::game::test;
  std::error_code ignored;
  if (argc >= 2) std::filesystem::create_directories(argv[argc - 1], ignored);
  if (argc == 3 && std::string(argv[1]) == "--seeds") {
    const std::string dir = argv[2];
    TruckGameData fresh;
    fresh.PlayerName = "Player Name";
    fresh.PlayerGender = "Male";
    fresh.PlayerCompanyName = "Compnay Name";
    fresh.GameLanguage = "English";
    const bool ok = WriteFile(dir + "/writer_fresh_file.nrbf", dm::game::EncodeTruckGameData(fresh)) &&
                    WriteFile(dir + "/writer_sample.nrbf", dm::game::EncodeTruckGameData(Sample())) &&
                    WriteFile(dir + "/hand_fixture_a.nrbf", t::FixtureABytes()) &&
                    WriteFile(dir + "/hand_fixture_b.nrbf", t::FixtureBBytes());
    return ok ? 0 : 1;
  }
  if (argc != 2) {
    std::cerr << "usage: save_write_samples DIR | --seeds DIR\n";
    return 2;
  }
  const std::string dir = argv[1];
  const std::vector<uint8_t> sample = dm::game::EncodeTruckGameData(Sample());
  const std::vector<uint8_t> truncated(sample.begin(), sample.end() - 40);
  const bool ok = WriteFile(dir + "/writer_sample.nrbf", sample) &&
                  WriteJson(dir + "/writer_sample.json", AsJson(Sample())) &&
                  WriteFile(dir + "/other_writer.nrbf", t::FixtureBBytes()) &&
                  WriteJson(dir + "/other_writer.json", AsJson(t::FixtureBRecord())) &&
                  WriteFile(dir + "/truncated.nrbf", truncated);
  return ok ? 0 : 1;
}
