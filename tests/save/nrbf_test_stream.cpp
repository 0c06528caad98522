/*
 * Builds NRBF bytes for the reader tests by joining small byte vectors: field helpers make
 * integers and strings, record helpers put a type byte in front of them, and StreamParts holds one
 * whole save stream as separate pieces. A test changes a piece and then calls Join, which
 * concatenates them in stream order. Nothing here checks that ids, counts and references agree, so
 * a test that changes one piece must adjust the others that depend on it.
 */
#include "tests/save/nrbf_test_stream.h"

#include <stdexcept>

namespace dm::game::test {

// Bytes is an alias of a std::vector, so argument-dependent lookup does not find this operator;
// other namespaces need a using declaration.
Bytes operator+(Bytes left, const Bytes& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

Bytes I32(int32_t value) {
  // The unsigned copy makes the shifts well defined for negative values: -1 gives FF FF FF FF.
  const auto bits = static_cast<uint32_t>(value);
  return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
          static_cast<uint8_t>(bits >> 24)};
}

Bytes Ascii(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes Str(std::string_view text) {
  // The prefix holds seven bits per byte, so from 128 on a second byte would be needed.
  if (text.size() >= 128) throw std::invalid_argument("Str: test texts stay below 128 bytes");
  return Bytes{static_cast<uint8_t>(text.size())} + Ascii(text);
}

Bytes Header(int32_t root_id) { return Bytes{0x00} + I32(root_id) + I32(-1) + I32(1) + I32(0); }
Bytes Library(int32_t id, std::string_view name) { return Bytes{0x0C} + I32(id) + Str(name); }
Bytes StringRecord(int32_t id, std::string_view text) { return Bytes{0x06} + I32(id) + Str(text); }
Bytes Ref(int32_t id) { return Bytes{0x09} + I32(id); }
Bytes Null() { return {0x0A}; }
Bytes End() { return {0x0B}; }

Bytes PrimitiveArray(int32_t id, uint8_t element_type, const Bytes& elements) {
  // The length is the byte count, which is right only for one-byte elements such as Boolean and
  // Byte.
  return Bytes{0x0F} + I32(id) + I32(static_cast<int32_t>(elements.size())) + Bytes{element_type} + elements;
}

std::vector<MemberDecl> TruckMembers() {
  // Binary types: 0 Primitive, 1 String, 7 PrimitiveArray.
  // Primitive types: 1 Boolean, 2 Byte, 8 Int32.
  return {
      {"TotalCash", 0, {8}},
      {"IsProfileCreated", 0, {1}},
      {"PlayerName", 1, {}},
      {"PlayerGender", 1, {}},
      {"PlayerCompanyName", 1, {}},
      {"GameLanguage", 1, {}},
      {"PlayerCurrentImageNumber", 0, {8}},
      {"PlayerCompanyCurrentImageNumber", 0, {8}},
      {"PlayerCountryCurrentImageNumber", 0, {8}},
      {"texture", 7, {2}},
      {"IsTrucksDataPopulated", 0, {1}},
      {"TotalTrucks", 0, {8}},
      {"CurrentTruck", 0, {8}},
      {"TruckUnlockedOrNot", 7, {1}},
      {"CustomBillboardTexture", 7, {2}},
  };
}

Bytes ClassRecord(int32_t object_id, std::string_view name, const std::vector<MemberDecl>& members,
                  int32_t library_id) {
  Bytes out = Bytes{0x05} + I32(object_id) + Str(name) + I32(static_cast<int32_t>(members.size()));
  // The format groups by kind: all names, then all binary types, then the infos, where String
  // members add nothing.
  for (const MemberDecl& member : members) out = out + Str(member.name);
  for (const MemberDecl& member : members) out.push_back(member.binary_type);
  for (const MemberDecl& member : members) out = out + member.additional_info;
  return out + I32(library_id);
}

StreamParts::StreamParts() {
  values = {
      I32(100),                    // TotalCash
      {0x01},                      // IsProfileCreated
      StringRecord(3, "Ann"),      // PlayerName
      StringRecord(4, "Female"),   // PlayerGender
      Ref(3),                      // PlayerCompanyName = "Ann"
      StringRecord(5, "English"),  // GameLanguage
      I32(1),
      I32(2),
      I32(3),  // picture numbers
      Ref(6),  // texture
      {0x01},  // IsTrucksDataPopulated
      I32(2),
      I32(1),  // TotalTrucks, CurrentTruck
      Ref(7),  // TruckUnlockedOrNot
      Null(),  // CustomBillboardTexture
  };
  // Ids 6 and 7 are the targets of the two Ref values above.
  after_values = PrimitiveArray(6, 2, {0x0A, 0x0B}) + PrimitiveArray(7, 1, {0x01, 0x00});
}

Bytes StreamParts::Join() const {
  Bytes out = header + library + class_record;
  for (const Bytes& value : values) out = out + value;
  return out + after_values + end;
}

}  // namespace dm::game::test
