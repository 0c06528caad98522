#pragma once
// Test-side helpers that spell out MS-NRBF bytes by hand, independent of the
// game's writer: little-endian fields, length-prefixed strings, and a save
// stream assembled from replaceable parts so each test changes just the
// record it is about.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace dm::game::test {

using Bytes = std::vector<uint8_t>;

Bytes operator+(Bytes left, const Bytes& right);

Bytes I32(int32_t value);
Bytes Ascii(std::string_view text);  // the bytes of the text, no prefix
Bytes Str(std::string_view text);    // one-byte length prefix (< 128) + bytes

// Records.
Bytes Header(int32_t root_id);  // header id -1, version 1.0
Bytes Library(int32_t id, std::string_view name);
Bytes StringRecord(int32_t id, std::string_view text);
Bytes Ref(int32_t id);
Bytes Null();
Bytes PrimitiveArray(int32_t id, uint8_t element_type, const Bytes& elements);  // one byte per element
Bytes End();

// One member of a ClassWithMembersAndTypes record.
struct MemberDecl {
  std::string name;
  uint8_t binary_type;
  Bytes additional_info;
};
// The 15 TruckGameData members as the format declares them.
std::vector<MemberDecl> TruckMembers();
// ClassWithMembersAndTypes record (type 5) up to and including the library id.
Bytes ClassRecord(int32_t object_id, std::string_view name, const std::vector<MemberDecl>& members, int32_t library_id);

// A complete save stream split into parts. The defaults decode to
// BaseRecord(): strings 3..5, texture array 6, roster array 7.
struct StreamParts {
  Bytes header = Header(1);
  Bytes library = Library(2, "Test.Lib");
  Bytes class_record = ClassRecord(1, "TruckGameData", TruckMembers(), 2);
  std::vector<Bytes> values;  // one per member, file order
  Bytes after_values;         // records between the class and MessageEnd
  Bytes end = End();

  StreamParts();
  Bytes Join() const;
};

}  // namespace dm::game::test
