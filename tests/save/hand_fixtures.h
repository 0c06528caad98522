#pragma once
// Save streams written out byte by byte from the MS-NRBF record layouts,
// with the record each value should decode to. Used by the fixture tests
// and written to fuzz/corpus/ as seeds by save_write_samples.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/game_state/save/truck_game_data.h"

namespace dm::game::test {

// Our own stream for FixtureARecord() exactly as the writer must produce
// it, followed by kFixtureATrailingBytes bytes left over from an older,
// longer stream.
const std::vector<uint8_t>& FixtureABytes();
inline constexpr size_t kFixtureATrailingBytes = 6;
TruckGameData FixtureARecord();

// The same kind of record as another writer of the format produces it:
// library 7 with another name, root 100, strings 200.., arrays 300.. in
// another order, strings shared by reference.
const std::vector<uint8_t>& FixtureBBytes();
TruckGameData FixtureBRecord();

}  // namespace dm::game::test
