#pragma once
// Numeric codes of the .NET Remoting Binary Format (MS-NRBF), the format of
// the save file. Shared by the save writer and the generic stream reader so
// both agree on every code; the values are fixed by the published format.

#include <cstdint>

namespace dm::game::nrbf {

// First byte of every record.
enum class RecordType : uint8_t {
  SerializationHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

// How a class member (or array item) is typed in member type information.
enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};
inline constexpr uint8_t kMaxBinaryType = 7;

// Primitive value types; 4 is unused by the format.
enum class PrimitiveType : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// Shape of a BinaryArray record.
enum class BinaryArrayType : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};
inline constexpr uint8_t kMaxBinaryArrayType = 5;

// Readable names for error messages; "unknown" for codes outside the format.
const char* RecordTypeName(uint8_t code);
const char* BinaryTypeName(BinaryType type);
const char* PrimitiveTypeName(PrimitiveType type);

// True for the codes 1..18 except 4.
bool IsKnownPrimitiveType(uint8_t code);

// Bytes one value of this type takes; 0 for the variable-size types Char
// (one UTF-8 character) and Decimal (a length-prefixed string), and for Null
// and String, which never appear as raw values.
int PrimitiveFixedSize(PrimitiveType type);

}  // namespace dm::game::nrbf
