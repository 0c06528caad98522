#pragma once
// Bounds-checked reading of the little-endian fields that MS-NRBF records are
// made of. Every read either returns a value that lies wholly inside the data
// or throws NrbfError naming the field and the byte offset where it starts;
// nothing here reads past the end or allocates more than the data holds.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dm::game::nrbf {

// A malformed stream. what() reads "byte N: <what is wrong>".
class NrbfError : public std::runtime_error {
 public:
  NrbfError(size_t offset, const std::string& message);
  size_t Offset() const { return offset_; }

 private:
  size_t offset_;
};

[[noreturn]] void Fail(size_t offset, const std::string& message);

// A name from the stream for an error message: in single quotes, control
// characters as \xNN, cut to 60 bytes (at a character boundary) with "...".
std::string Quoted(std::string_view name);

// True when the bytes are well-formed UTF-8: no overlong forms, no UTF-16
// surrogate code points, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const uint8_t> data) : data_(data) {}

  size_t Offset() const { return pos_; }
  size_t Remaining() const { return data_.size() - pos_; }
  size_t Size() const { return data_.size(); }

  // `field` names what is being read, for the error message.
  uint8_t ReadU8(std::string_view field);
  int32_t ReadI32(std::string_view field);
  // An unsigned little-endian value of 1, 2, 4 or 8 bytes.
  uint64_t ReadLittleEndian(int size, std::string_view field);
  std::span<const uint8_t> ReadBytes(size_t count, std::string_view field);

  // The 7-bit variable-length length (1 to 5 bytes, at most 2^31 - 1)
  // followed by that many bytes of UTF-8.
  std::string ReadLengthPrefixedString(std::string_view field);

  // One UTF-8 encoded character (a Char value, 1 to 4 bytes); returns its
  // code point.
  uint32_t ReadUtf8Char(std::string_view field);

  std::span<const uint8_t> Bytes() const { return data_; }

 private:
  void Need(size_t count, std::string_view field) const;

  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

}  // namespace dm::game::nrbf
