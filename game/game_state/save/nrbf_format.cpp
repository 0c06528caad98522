/*
 * Maps format codes to names for error messages and to byte sizes for reading, with switches that
 * keep no state. Record names are looked up by raw byte, because the parser also asks about codes
 * that match no RecordType, while the other names take a value already cast to its enum. The
 * parser relies on both the names and the sizes to choose its path, so neither is only for
 * display.
 */
#include "game/game_state/save/nrbf_format.h"

namespace dm::game::nrbf {

const char* RecordTypeName(uint8_t code) {
  switch (code) {
    case 0:
      return "SerializationHeaderRecord";
    case 1:
      return "ClassWithId";
    case 2:
      return "SystemClassWithMembers";
    case 3:
      return "ClassWithMembers";
    case 4:
      return "SystemClassWithMembersAndTypes";
    case 5:
      return "ClassWithMembersAndTypes";
    case 6:
      return "BinaryObjectString";
    case 7:
      return "BinaryArray";
    case 8:
      return "MemberPrimitiveTyped";
    case 9:
      return "MemberReference";
    case 10:
      return "ObjectNull";
    case 11:
      return "MessageEnd";
    case 12:
      return "BinaryLibrary";
    case 13:
      return "ObjectNullMultiple256";
    case 14:
      return "ObjectNullMultiple";
    case 15:
      return "ArraySinglePrimitive";
    case 16:
      return "ArraySingleObject";
    case 17:
      return "ArraySingleString";
    // Codes 18 to 20 have no record here and fall through to "unknown".
    case 21:
      return "MethodCall";
    case 22:
      return "MethodReturn";
    default:
      // The parser compares against this exact text to tell a code outside the format from a known
      // record in the wrong place.
      return "unknown";
  }
}

const char* BinaryTypeName(BinaryType type) {
  switch (type) {
    case BinaryType::Primitive:
      return "Primitive";
    case BinaryType::String:
      return "String";
    case BinaryType::Object:
      return "Object";
    case BinaryType::SystemClass:
      return "SystemClass";
    case BinaryType::Class:
      return "Class";
    case BinaryType::ObjectArray:
      return "ObjectArray";
    case BinaryType::StringArray:
      return "StringArray";
    case BinaryType::PrimitiveArray:
      return "PrimitiveArray";
  }
  // Reached only by a value that matches no enumerator. With no default label, compilers can warn
  // when a new enumerator lacks a case.
  return "unknown";
}

const char* PrimitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
      return "Boolean";
    case PrimitiveType::Byte:
      return "Byte";
    case PrimitiveType::Char:
      return "Char";
    case PrimitiveType::Decimal:
      return "Decimal";
    case PrimitiveType::Double:
      return "Double";
    case PrimitiveType::Int16:
      return "Int16";
    case PrimitiveType::Int32:
      return "Int32";
    case PrimitiveType::Int64:
      return "Int64";
    case PrimitiveType::SByte:
      return "SByte";
    case PrimitiveType::Single:
      return "Single";
    case PrimitiveType::TimeSpan:
      return "TimeSpan";
    case PrimitiveType::DateTime:
      return "DateTime";
    case PrimitiveType::UInt16:
      return "UInt16";
    case PrimitiveType::UInt32:
      return "UInt32";
    case PrimitiveType::UInt64:
      return "UInt64";
    case PrimitiveType::Null:
      return "Null";
    case PrimitiveType::String:
      return "String";
  }
  return "unknown";
}

// Meant for a raw byte before it is cast. 17 and 18 pass although they have no raw value, so
// ReadPrimitiveType refuses them in a step of its own.
bool IsKnownPrimitiveType(uint8_t code) { return code >= 1 && code <= 18 && code != 4; }

// The parser reads this many bytes per value and multiplies it by array counts, so 10 Doubles must
// take exactly 80 bytes.
int PrimitiveFixedSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    // A 0 sends array reading down the path that walks elements one by one, since only their own
    // bytes tell how long they are.
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
    case PrimitiveType::Null:
    case PrimitiveType::String:
      return 0;
  }
  return 0;
}

}  // namespace dm::game::nrbf
