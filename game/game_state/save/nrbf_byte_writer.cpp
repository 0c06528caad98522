/*
 * Encodes counts, integers and strings as NRBF fields, appending them to the writer's single
 * buffer.
 */
#include "game/game_state/save/nrbf_byte_writer.h"

#include <limits>
#include <stdexcept>

namespace dm::game::nrbf {

int32_t CountAsI32(size_t count) {
  if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    throw std::length_error("NRBF: " + std::to_string(count) + " is more than an Int32 count can hold");
  }
  return static_cast<int32_t>(count);
}

void ByteWriter::PutI32(int32_t value) {
  // Unsigned bits make the shifts plain: -2 goes out as FE FF FF FF.
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) PutU8(static_cast<uint8_t>(bits >> (8 * i)));
}

void ByteWriter::PutLengthPrefixedString(std::string_view text) {
  // Throws before any byte of the field is written.
  auto length = static_cast<uint32_t>(CountAsI32(text.size()));
  // Seven bits per byte, low bits first; the high bit says another follows.
  while (length >= 0x80) {
    // 300 becomes AC 02: the low seven bits are 2C, plus the flag, then 300 >> 7 is 2.
    PutU8(static_cast<uint8_t>(length | 0x80));
    length >>= 7;
  }
  PutU8(static_cast<uint8_t>(length));
  PutBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

}  // namespace dm::game::nrbf
