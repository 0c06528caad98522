#pragma once
// Appends the little-endian fields that MS-NRBF records are made of to a byte
// buffer. The save writer builds its stream from these calls only.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/game_state/save/nrbf_format.h"

namespace dm::game::nrbf {

class ByteWriter {
 public:
  void PutU8(uint8_t value) { bytes_.push_back(value); }
  void PutRecord(RecordType type) { PutU8(static_cast<uint8_t>(type)); }
  void PutI32(int32_t value);
  void PutBytes(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  // 7-bit variable-length byte count, then the UTF-8 bytes as given. Throws
  // std::length_error for texts of 2^31 bytes or more, which the format
  // cannot hold.
  void PutLengthPrefixedString(std::string_view text);

  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// An element count as the format's Int32; throws std::length_error when the
// count does not fit.
int32_t CountAsI32(size_t count);

}  // namespace dm::game::nrbf
