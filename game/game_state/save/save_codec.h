#pragma once
// Encoding and decoding of the save file's content: one TruckGameData
// serialised as an MS-NRBF stream (header, one library, the class record
// with member types, its values, the arrays it references, MessageEnd).
//
// The decoder reads any stream of that shape as another writer of the
// format may produce it (any library name and ids, strings shared by
// reference, nulls packed into null runs, BinaryArray instead of
// ArraySinglePrimitive, the class given through ClassWithId), stops at
// MessageEnd and ignores the bytes after it, which a rewrite in place leaves
// behind when the new stream is shorter than the old one.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/game_state/save/truck_game_data.h"

namespace dm::game {

// Always the same stream for the same record: library "Dunmoravel.GameState,
// ...", id 2; root object 1; strings and arrays numbered 3, 4, 5... in member
// order; a text equal to one written before is a reference to it. Throws
// std::length_error only for a text or array of 2^31 bytes or more.
std::vector<uint8_t> EncodeTruckGameData(const TruckGameData& data);

struct SaveDecodeResult {
  bool ok = false;
  TruckGameData data;  // filled when ok
  // When not ok: "byte N: <what is wrong>", naming the record or member. It
  // does not name the file; the caller that opened it adds the path.
  std::string error;
};

// Never throws for malformed data: every problem is reported in `error`.
SaveDecodeResult DecodeTruckGameData(std::span<const uint8_t> bytes);

}  // namespace dm::game
