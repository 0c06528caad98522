/*
 * Reads typed fields from a byte span that it does not own, moving one position forward, and turns
 * malformed data into an NrbfError that carries an offset. Reads check the bytes left through Need
 * before touching them, so a fixed-size read that runs short leaves the position where it was. The
 * string and character reads add a UTF-8 check, made of a length taken from the lead byte and
 * limits on the bytes after it. Spans from ReadBytes point into the caller's data and last no
 * longer than it does.
 */
#include "game/game_state/save/nrbf_cursor.h"

namespace dm::game::nrbf {

NrbfError::NrbfError(size_t offset, const std::string& message)
    : std::runtime_error("byte " + std::to_string(offset) + ": " + message), offset_(offset) {}

void Fail(size_t offset, const std::string& message) { throw NrbfError(offset, message); }

namespace {

// Length of the UTF-8 sequence that starts with `lead`, 0 when `lead` cannot
// start one.
size_t Utf8SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 could only begin overlong two-byte forms and 80 to BF are continuation bytes, so all
  // of them end up at 0.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Checks the continuation bytes of one sequence, including the second-byte
// ranges that rule out overlong forms, surrogates and values past U+10FFFF.
bool Utf8ContinuationOk(const uint8_t* seq, size_t length) {
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  // E0 80 80 would be an overlong U+0000, so after E0 the second byte starts at A0. ED A0 80 would
  // be the surrogate U+D800, so after ED it stops at 9F.
  switch (seq[0]) {
    case 0xE0:
      low = 0xA0;
      break;
    case 0xED:
      high = 0x9F;
      break;
    case 0xF0:
      low = 0x90;
      break;
    case 0xF4:
      high = 0x8F;
      break;
    default:
      break;
  }
  for (size_t i = 1; i < length; ++i) {
    const uint8_t byte = seq[i];
    const uint8_t lo = i == 1 ? low : uint8_t{0x80};
    const uint8_t hi = i == 1 ? high : uint8_t{0xBF};
    if (byte < lo || byte > hi) return false;
  }
  return true;
}

}  // namespace

std::string Quoted(std::string_view name) {
  constexpr size_t kMaxShown = 60;
  size_t shown = name.size();
  if (shown > kMaxShown) {
    // name[shown] is the first byte left out; while it is a continuation byte the cut would split
    // a character. A three-byte character at 59 to 61 moves the cut from 60 back to 59.
    shown = kMaxShown;
    while (shown > 0 && (static_cast<uint8_t>(name[shown]) & 0xC0) == 0x80) --shown;
  }
  std::string out = "'";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < shown; ++i) {
    // Plain char may be signed, and then UTF-8 bytes from 0x80 up would compare as less than 0x20
    // and be escaped.
    const auto byte = static_cast<uint8_t>(name[i]);
    if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += static_cast<char>(byte);
    }
  }
  if (shown < name.size()) out += "...";
  return out + "'";
}

bool IsValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  size_t i = 0;
  while (i < text.size()) {
    const size_t length = Utf8SequenceLength(bytes[i]);
    // Checked before the continuation bytes are looked at, so a sequence cut off by the end of the
    // text is refused without reading past it.
    if (length == 0 || length > text.size() - i) return false;
    if (!Utf8ContinuationOk(bytes + i, length)) return false;
    i += length;
  }
  return true;
}

void ByteCursor::Need(size_t count, std::string_view field) const {
  if (count > Remaining()) {
    Fail(pos_, "data ends inside " + std::string(field) + " (needs " + std::to_string(count) + " bytes, " +
                   std::to_string(Remaining()) + " left)");
  }
}

uint8_t ByteCursor::ReadU8(std::string_view field) {
  Need(1, field);
  return data_[pos_++];
}

uint64_t ByteCursor::ReadLittleEndian(int size, std::string_view field) {
  const auto count = static_cast<size_t>(size);
  Need(count, field);
  uint64_t value = 0;
  // Each byte is widened to 64 bits before the shift, which reaches 56 for the last byte of an
  // 8-byte field. The bytes 34 12 give 0x1234.
  for (size_t i = 0; i < count; ++i) value |= uint64_t{data_[pos_ + i]} << (8 * i);
  pos_ += count;
  return value;
}

int32_t ByteCursor::ReadI32(std::string_view field) {
  return static_cast<int32_t>(static_cast<uint32_t>(ReadLittleEndian(4, field)));
}

std::span<const uint8_t> ByteCursor::ReadBytes(size_t count, std::string_view field) {
  Need(count, field);
  auto bytes = data_.subspan(pos_, count);
  pos_ += count;
  return bytes;
}

std::string ByteCursor::ReadLengthPrefixedString(std::string_view field) {
  // Errors about the string as a whole point at its prefix, not at the byte where the check
  // failed.
  const size_t start = pos_;
  const std::string prefix_field = std::string(field) + " length prefix";
  uint32_t length = 0;
  for (int i = 0;; ++i) {
    const uint8_t byte = ReadU8(prefix_field);
    if (i == 4) {
      // The fifth byte carries bits 28..31; only 28..30 may be set, and it
      // cannot continue.
      if (byte & 0x80) Fail(start, prefix_field + " is longer than 5 bytes");
      if (byte & 0x78) Fail(start, prefix_field + " encodes a negative length");
      length |= uint32_t{byte} << 28;
      break;
    }
    // AC 02 gives 0x2C from the first byte and 2 << 7 = 256 from the second, together 300.
    length |= uint32_t{byte & 0x7Fu} << (7 * i);
    if ((byte & 0x80) == 0) break;
  }
  // Tested before the text is copied, so a huge length in a short stream costs no memory.
  if (length > Remaining()) {
    Fail(start, std::string(field) + " of " + std::to_string(length) + " bytes runs past the end of the data (" +
                    std::to_string(Remaining()) + " bytes left)");
  }
  const auto bytes = ReadBytes(length, field);
  std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!IsValidUtf8(text)) Fail(start, std::string(field) + " is not valid UTF-8");
  return text;
}

uint32_t ByteCursor::ReadUtf8Char(std::string_view field) {
  const size_t start = pos_;
  // The next line peeks at the lead byte without consuming it, so one byte must be known to exist.
  Need(1, field);
  const size_t length = Utf8SequenceLength(data_[pos_]);
  if (length == 0) Fail(start, std::string(field) + " is not a UTF-8 character");
  const auto bytes = ReadBytes(length, field);
  if (!IsValidUtf8({reinterpret_cast<const char*>(bytes.data()), bytes.size()})) {
    Fail(start, std::string(field) + " is not a UTF-8 character");
  }
  static constexpr uint8_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  // The mask strips the length marker from the lead byte. E2 82 AC starts as 2, becomes 0x82, then
  // 0x20AC.
  uint32_t code_point = bytes[0] & kLeadMask[length];
  for (size_t i = 1; i < length; ++i) code_point = (code_point << 6) | (bytes[i] & 0x3Fu);
  return code_point;
}

}  // namespace dm::game::nrbf
