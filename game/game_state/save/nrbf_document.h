#pragma once
// The generic result of reading an MS-NRBF stream: every object the stream
// defines, by id, with member values kept as the stream wrote them (inline
// primitive, null, or a reference to another object's id). Nothing here knows
// the save record; truck_game_data_reader maps the root object onto it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "game/game_state/save/nrbf_format.h"

namespace dm::game::nrbf {

// A primitive as read from the stream. `bits` holds fixed-size values as
// their little-endian bits (Boolean: 0 or 1) and a Char as its code point.
// A Decimal is checked and skipped (bits 0): nothing we read uses one.
// Kept small on purpose: a stream may hold about one value per byte.
struct PrimitiveValue {
  PrimitiveType type = PrimitiveType::Null;
  uint64_t bits = 0;
};

struct Value {
  enum class Kind : uint8_t { Primitive, Null, Reference };
  Kind kind = Kind::Null;
  size_t offset = 0;         // where the value (or the record holding it) starts
  PrimitiveValue primitive;  // Kind::Primitive
  int32_t reference = 0;     // Kind::Reference: the id of the object meant;
                             // also used for objects written inline
};

// How one member is typed (classes read with member type information).
struct MemberType {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive, PrimitiveArray
  std::string class_name;                         // SystemClass, Class
  int32_t library_id = 0;                         // Class
};

// Class name and members as declared by one class record; later objects of
// the same class may point at it through ClassWithId.
struct ClassMetadata {
  int32_t defined_by = 0;  // object id of the record that carried it
  size_t offset = 0;
  uint8_t record = 0;  // the RecordType that carried it
  std::string name;
  std::vector<std::string> member_names;
  bool has_types = false;
  std::vector<MemberType> member_types;  // empty unless has_types
  bool is_system = false;                // no library
  int32_t library_id = 0;
};

struct StringObject {
  std::string value;
};

// ArraySinglePrimitive, or a BinaryArray of a primitive item type. `raw`
// holds the elements' bytes back to back as the stream wrote them (for Char
// arrays their UTF-8; Decimal arrays keep nothing).
struct PrimitiveArrayObject {
  PrimitiveType element_type = PrimitiveType::Null;
  bool single_zero_based = true;  // one dimension, lower bound 0
  int64_t element_count = 0;
  std::vector<uint8_t> raw;
};

// ArraySingleObject, ArraySingleString, or a BinaryArray of non-primitive
// items. Only non-null items are kept (index, value), so runs of nulls cost
// nothing.
struct ObjectArrayObject {
  int64_t element_count = 0;
  std::vector<std::pair<int64_t, Value>> items;
};

struct ClassObject {
  size_t metadata = 0;  // index into NrbfDocument::classes
  std::vector<Value> members;
};

struct NrbfObject {
  size_t offset = 0;
  uint8_t record = 0;  // the RecordType that defined it
  std::variant<StringObject, PrimitiveArrayObject, ObjectArrayObject, ClassObject> body;
};

struct NrbfDocument {
  int32_t root_id = 0;
  int32_t header_id = 0;
  std::map<int32_t, std::string> libraries;
  std::vector<ClassMetadata> classes;
  std::map<int32_t, NrbfObject> objects;
  size_t end_offset = 0;  // first byte after MessageEnd
};

// "string", "class 'X'", "Byte array" ... for error messages.
std::string DescribeObject(const NrbfDocument& document, const NrbfObject& object);

}  // namespace dm::game::nrbf
