/*
 * Parses a byte span into an NrbfDocument in one forward pass. Run reads the header and then
 * top-level records up to MessageEnd; nested objects recurse from ReadObject through the class and
 * array readers to ReadValue and back. Each finished object is stored by id, and an object written
 * inline leaves just a reference to that id in its holder. References and library ids may point
 * forward, so CheckLinks tests them after the last record. Malformed input throws NrbfError, so no
 * partial document is returned.
 */
#include "game/game_state/save/nrbf_parser.h"

#include <limits>
#include <string>

#include "game/game_state/save/nrbf_cursor.h"

namespace dm::game::nrbf {
namespace {

// Picks out the records that define an object with an id. ReadObject treats whatever it has no
// case for as a class, so a code must pass this test before it goes there.
bool IsObjectRecord(uint8_t code) {
  switch (static_cast<RecordType>(code)) {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::BinaryObjectString:
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString:
      return true;
    default:
      return false;
  }
}

std::string RecordLabel(uint8_t code) {
  return std::string(RecordTypeName(code)) + " (code " + std::to_string(code) + ")";
}

// State of a single parse. Run moves the document out at the end, so an instance is good for one
// call.
class Parser {
 public:
  // The budget is one slot per input byte plus 256: a 100-byte stream may describe up to 356
  // values. The bytes are viewed, not copied, and must stay alive until Run returns.
  explicit Parser(std::span<const uint8_t> bytes) : in_(bytes), slot_budget_(bytes.size() + 256) {}

  NrbfDocument Run();

 private:
  // A value read from a record; null_count > 0 for null records, which may
  // stand for several consecutive members or items.
  struct ValueRecord {
    Value value;
    // When this is above 0, `value` keeps its Null kind and holds just the offset of the null
    // record.
    int64_t null_count = 0;
  };

  // Where a value sits, put into words only when an error needs them:
  // spelling out "member 'X' of class 'Y'" for every value would cost as
  // much as the names are long, again for each object of the class.
  static constexpr size_t kNoClass = static_cast<size_t>(-1);
  struct ValueSite {
    size_t class_index = kNoClass;  // a member of an object of this class...
    size_t member = 0;
    int32_t array_id = 0;  // ...or else an item of this array
  };
  std::string Describe(const ValueSite& site) const;

  void ReadHeader();
  void ReadLibrary(size_t offset);
  ValueRecord ReadValue(int depth, const ValueSite& site);
  int32_t ReadObject(uint8_t type, size_t offset, int depth);
  int32_t ReadClass(uint8_t type, size_t offset, int depth);
  void ReadClassInfo(ClassMetadata& meta);
  void ReadMemberTypes(ClassMetadata& meta);
  MemberType ReadAdditionalInfo(BinaryType binary, const std::string& field);
  void ReadMemberValues(ClassObject& object, size_t offset, int depth);
  int32_t ReadString(size_t offset);
  int32_t ReadArraySinglePrimitive(size_t offset);
  int32_t ReadArraySingleItems(uint8_t type, size_t offset, int depth);
  int32_t ReadBinaryArray(size_t offset, int depth);
  void ReadPrimitiveElements(PrimitiveArrayObject& array, int64_t count);
  void ReadItems(ObjectArrayObject& array, int64_t count, int depth, int32_t array_id);

  BinaryType ReadBinaryType(const std::string& field);
  PrimitiveType ReadPrimitiveType(const std::string& field);
  // `site`, when given, names the value in errors instead of `field`.
  PrimitiveValue ReadPrimitive(PrimitiveType type, std::string_view field, const ValueSite* site = nullptr);
  int32_t ReadCount(const std::string& field);

  void ReserveId(int32_t id, size_t offset, bool must_be_positive);
  // emplace would silently keep an older entry, but ReserveId has already refused repeated ids by
  // the time an object gets here.
  void Store(int32_t id, NrbfObject object) { doc_.objects.emplace(id, std::move(object)); }
  void ChargeSlots(size_t count, size_t offset);
  void CheckLinks() const;

  ByteCursor in_;
  NrbfDocument doc_;
  std::map<int32_t, size_t> metadata_by_id_;  // object id -> index in doc_.classes
  // Kept apart from doc_.objects because an id is taken when its record begins, while the object
  // is stored only after its contents are read.
  std::map<int32_t, size_t> id_offsets_;      // object id -> where it was defined
  std::map<int32_t, size_t> library_offsets_;
  std::vector<std::pair<int32_t, size_t>> references_;  // (id, offset) of MemberReference
  // One running total for the whole stream, shared by class members and non-null array items.
  size_t slots_used_ = 0;
  size_t slot_budget_;
};

NrbfDocument Parser::Run() {
  ReadHeader();
  for (;;) {
    if (in_.Remaining() == 0) Fail(in_.Offset(), "stream ends without a MessageEnd record");
    // Taken before the type byte is read, so errors and stored objects point at the start of the
    // record.
    const size_t at = in_.Offset();
    const uint8_t type = in_.ReadU8("record type");
    if (type == static_cast<uint8_t>(RecordType::MessageEnd)) break;
    if (type == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
      ReadLibrary(at);
    } else if (IsObjectRecord(type)) {
      // The returned id is not needed at the top level, where nothing holds the object; it is
      // found through doc_.objects.
      ReadObject(type, at, 0);
    } else if (type == static_cast<uint8_t>(RecordType::SerializationHeader)) {
      Fail(at, "a second SerializationHeaderRecord");
    } else if (type == static_cast<uint8_t>(RecordType::MethodCall) ||
               type == static_cast<uint8_t>(RecordType::MethodReturn)) {
      Fail(at, RecordLabel(type) + " is a remote-call record, not part of a saved object");
    } else if (std::string_view(RecordTypeName(type)) != "unknown") {
      // What is left here are the null, reference and typed primitive records, which mean
      // something only as a member or an array item.
      Fail(at, RecordLabel(type) + " outside any object");
    } else {
      Fail(at, "unknown record type " + std::to_string(type));
    }
  }
  // Bytes after MessageEnd are not read and raise no error; this offset lets a caller notice them.
  doc_.end_offset = in_.Offset();
  CheckLinks();
  // doc_ is a member, so a plain return would copy the whole document.
  return std::move(doc_);
}

void Parser::ReadHeader() {
  if (in_.Remaining() == 0) Fail(0, "the data is empty");
  const uint8_t type = in_.ReadU8("record type");
  if (type != static_cast<uint8_t>(RecordType::SerializationHeader)) {
    Fail(0, "not an NRBF stream: it starts with record type " + std::to_string(type) +
                ", expected a SerializationHeaderRecord (code 0)");
  }
  // Both ids are stored as read. Whether an object with the root id exists is left to whoever uses
  // the document.
  doc_.root_id = in_.ReadI32("SerializationHeaderRecord root id");
  doc_.header_id = in_.ReadI32("SerializationHeaderRecord header id");
  const size_t version_at = in_.Offset();
  const int32_t major = in_.ReadI32("SerializationHeaderRecord major version");
  const int32_t minor = in_.ReadI32("SerializationHeaderRecord minor version");
  if (major != 1 || minor != 0) {
    Fail(version_at,
         "unsupported format version " + std::to_string(major) + "." + std::to_string(minor) + " (expected 1.0)");
  }
}

void Parser::ReadLibrary(size_t offset) {
  const int32_t id = in_.ReadI32("BinaryLibrary library id");
  std::string name = in_.ReadLengthPrefixedString("BinaryLibrary name");
  // For a repeated id, emplace changes nothing and returns the first entry, which gives the
  // message the earlier offset.
  const auto [it, inserted] = library_offsets_.emplace(id, offset);
  if (!inserted) {
    Fail(offset,
         "library id " + std::to_string(id) + " is defined twice (first at byte " + std::to_string(it->second) + ")");
  }
  doc_.libraries.emplace(id, std::move(name));
}

std::string Parser::Describe(const ValueSite& site) const {
  if (site.class_index == kNoClass) return "item of array " + std::to_string(site.array_id);
  const ClassMetadata& meta = doc_.classes[site.class_index];
  return "member " + Quoted(meta.member_names[site.member]) + " of class " + Quoted(meta.name);
}

// Reads a value that comes as a record, for a member or an array item. Nulls come back as a count,
// and a nested object is parsed completely before this returns a reference to it.
Parser::ValueRecord Parser::ReadValue(int depth, const ValueSite& site) {
  for (;;) {
    const size_t at = in_.Offset();
    if (in_.Remaining() == 0) Fail(at, "data ends before the value of " + Describe(site));
    const uint8_t type = in_.ReadU8("record type");
    ValueRecord result;
    result.value.offset = at;
    // The enum has a fixed underlying type, so casting an unlisted code is well defined and leads
    // to the default case.
    switch (static_cast<RecordType>(type)) {
      case RecordType::BinaryLibrary:
        // A library may precede the object that names it, even mid-object.
        ReadLibrary(at);
        // A library is not a value, so the loop goes on to the next record, past several libraries
        // if need be.
        continue;
      case RecordType::ObjectNull:
        result.null_count = 1;
        return result;
      case RecordType::ObjectNullMultiple256:
        result.null_count = in_.ReadU8("ObjectNullMultiple256 count");
        if (result.null_count == 0) Fail(at, "ObjectNullMultiple256 with a count of 0");
        return result;
      case RecordType::ObjectNullMultiple:
        result.null_count = in_.ReadI32("ObjectNullMultiple count");
        if (result.null_count <= 0) {
          Fail(at, "ObjectNullMultiple count " + std::to_string(result.null_count) + " is not positive");
        }
        return result;
      case RecordType::MemberReference:
        result.value.kind = Value::Kind::Reference;
        result.value.reference = in_.ReadI32("MemberReference id");
        // The target may be defined later in the stream, so it is only noted here, with its offset
        // for the error message.
        references_.emplace_back(result.value.reference, at);
        return result;
      case RecordType::MemberPrimitiveTyped: {
        const PrimitiveType primitive = ReadPrimitiveType("MemberPrimitiveTyped type");
        result.value.kind = Value::Kind::Primitive;
        result.value.primitive = ReadPrimitive(primitive, "MemberPrimitiveTyped value");
        return result;
      }
      default:
        break;
    }
    if (!IsObjectRecord(type)) {
      Fail(at, Describe(site) + ": expected a value record, found " +
                   (std::string_view(RecordTypeName(type)) == "unknown" ? "unknown record type " + std::to_string(type)
                                                                        : RecordLabel(type)));
    }
    result.value.kind = Value::Kind::Reference;
    // The only place where depth grows, so the limit counts nested objects whatever the mix of
    // classes and arrays.
    result.value.reference = ReadObject(type, at, depth + 1);
    return result;
  }
}

int32_t Parser::ReadObject(uint8_t type, size_t offset, int depth) {
  // Nesting uses the call stack, so this bound is tested before the object reads anything.
  // Top-level objects have depth 0, and a depth equal to kMaxNestingDepth still passes.
  if (depth > kMaxNestingDepth) {
    Fail(offset, "objects nested more than " + std::to_string(kMaxNestingDepth) + " levels deep");
  }
  switch (static_cast<RecordType>(type)) {
    case RecordType::BinaryObjectString:
      return ReadString(offset);
    case RecordType::ArraySinglePrimitive:
      return ReadArraySinglePrimitive(offset);
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString:
      return ReadArraySingleItems(type, offset, depth);
    case RecordType::BinaryArray:
      return ReadBinaryArray(offset, depth);
    default:
      return ReadClass(type, offset, depth);
  }
}

// Reads one object of a class. A ClassWithId record borrows the names and types of an earlier
// class record; the other class records carry their own, which become a new entry in doc_.classes.
// From there on both take the same path.
int32_t Parser::ReadClass(uint8_t type, size_t offset, int depth) {
  const auto record = static_cast<RecordType>(type);
  int32_t id = 0;
  size_t meta_index = 0;
  if (record == RecordType::ClassWithId) {
    id = in_.ReadI32("ClassWithId object id");
    const int32_t metadata_id = in_.ReadI32("ClassWithId metadata id");
    const auto it = metadata_by_id_.find(metadata_id);
    if (it == metadata_by_id_.end()) {
      Fail(offset, "ClassWithId refers to the class of object " + std::to_string(metadata_id) +
                       ", which no earlier class record defines");
    }
    meta_index = it->second;
    // The last argument lets class objects have negative ids, which the array readers refuse.
    ReserveId(id, offset, false);
  } else {
    ClassMetadata meta;
    meta.offset = offset;
    meta.record = type;
    ReadClassInfo(meta);
    if (record == RecordType::SystemClassWithMembersAndTypes || record == RecordType::ClassWithMembersAndTypes) {
      ReadMemberTypes(meta);
    }
    meta.is_system =
        record == RecordType::SystemClassWithMembers || record == RecordType::SystemClassWithMembersAndTypes;
    // The library id follows the names and any type information in the stream, so it cannot be
    // read before them.
    if (!meta.is_system) meta.library_id = in_.ReadI32(std::string(RecordTypeName(type)) + " library id");
    id = meta.defined_by;
    ReserveId(id, offset, false);
    // Taken before push_back, so it is the index of the new entry. Indexes are kept instead of
    // pointers because the vector moves its entries as it grows.
    meta_index = doc_.classes.size();
    doc_.classes.push_back(std::move(meta));
  }
  // Entered before the members are read, so an object nested in this one can already reuse its
  // class, as the second node of a linked list does. Objects read through ClassWithId are entered
  // too, so a later record may name any of them as its source.
  metadata_by_id_[id] = meta_index;
  ClassObject object;
  object.metadata = meta_index;
  ReadMemberValues(object, offset, depth);
  Store(id, NrbfObject{offset, type, std::move(object)});
  return id;
}

void Parser::ReadClassInfo(ClassMetadata& meta) {
  meta.defined_by = in_.ReadI32("class object id");
  meta.name = in_.ReadLengthPrefixedString("class name");
  const int32_t count = ReadCount("member count of class " + Quoted(meta.name));
  // ReadCount has already held the count to the bytes left, so the input size bounds this
  // reservation.
  meta.member_names.reserve(static_cast<size_t>(count));
  // The field names stay short: a long class name repeated per member
  // would make reading cost its length times the member count.
  for (int32_t i = 0; i < count; ++i) {
    meta.member_names.push_back(in_.ReadLengthPrefixedString("name of member " + std::to_string(i + 1)));
  }
}

void Parser::ReadMemberTypes(ClassMetadata& meta) {
  meta.has_types = true;
  const size_t count = meta.member_names.size();
  // The stream gives the type codes of all members first and their details afterwards, so the
  // codes are held here between the two passes.
  std::vector<BinaryType> binaries;
  binaries.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    binaries.push_back(ReadBinaryType("type of member " + Quoted(meta.member_names[i])));
  }
  meta.member_types.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    meta.member_types.push_back(
        ReadAdditionalInfo(binaries[i], "type details of member " + Quoted(meta.member_names[i])));
  }
}

MemberType Parser::ReadAdditionalInfo(BinaryType binary, const std::string& field) {
  MemberType type;
  type.binary = binary;
  switch (binary) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      type.primitive = ReadPrimitiveType(field);
      break;
    case BinaryType::SystemClass:
      type.class_name = in_.ReadLengthPrefixedString(field);
      break;
    case BinaryType::Class:
      type.class_name = in_.ReadLengthPrefixedString(field);
      type.library_id = in_.ReadI32(field + " library id");
      break;
    // String, Object, ObjectArray and StringArray have no details in the stream; reading anything
    // for them would put the cursor out of step.
    default:
      break;
  }
  return type;
}

// Fills in one value per declared member, in declared order. Members declared Primitive are bare
// bytes without a record code; the others, and all members of a class without type information,
// are read as records.
void Parser::ReadMemberValues(ClassObject& object, size_t offset, int depth) {
  const size_t count = doc_.classes[object.metadata].member_names.size();
  // Charged before the reservation, because a short ClassWithId record can name a class with very
  // many members.
  ChargeSlots(count, offset);
  object.members.reserve(count);
  // Members still covered by a null run already read. A run of 3 at index 2 leaves 2 here, which
  // indexes 3 and 4 use up without reading anything.
  int64_t pending_nulls = 0;
  for (size_t i = 0; i < count; ++i) {
    // Copied out: reading a value can add classes and move the metadata.
    const ClassMetadata& meta = doc_.classes[object.metadata];
    const bool primitive = meta.has_types && meta.member_types[i].binary == BinaryType::Primitive;
    const PrimitiveType primitive_type = primitive ? meta.member_types[i].primitive : PrimitiveType::Null;
    // Holds indexes, so it still works for messages after a nested read has grown doc_.classes.
    const ValueSite site{object.metadata, i, 0};
    Value value;
    value.offset = in_.Offset();
    if (pending_nulls > 0) {
      // A primitive member has its bytes in the stream and cannot be skipped by a run.
      if (primitive) Fail(value.offset, "a run of nulls covers primitive " + Describe(site));
      --pending_nulls;
    } else if (primitive) {
      value.kind = Value::Kind::Primitive;
      value.primitive = ReadPrimitive(primitive_type, "member value", &site);
    } else {
      ValueRecord read = ReadValue(depth, site);
      // count - i includes the current member: with 6 members, a run at index 4 may cover 2 but
      // not 3.
      if (read.null_count > static_cast<int64_t>(count - i)) {
        Fail(read.value.offset, "a run of " + std::to_string(read.null_count) + " nulls at " + Describe(site) +
                                    " covers more than the " + std::to_string(count - i) + " members left");
      }
      if (read.null_count > 0) pending_nulls = read.null_count - 1;
      // For a null run, the first member gets the offset of the null record, and the others keep
      // the position just after it.
      value = std::move(read.value);
    }
    object.members.push_back(std::move(value));
  }
}

int32_t Parser::ReadString(size_t offset) {
  const int32_t id = in_.ReadI32("BinaryObjectString object id");
  ReserveId(id, offset, false);
  StringObject text{in_.ReadLengthPrefixedString("BinaryObjectString value")};
  Store(id, NrbfObject{offset, static_cast<uint8_t>(RecordType::BinaryObjectString), std::move(text)});
  return id;
}

int32_t Parser::ReadArraySinglePrimitive(size_t offset) {
  const int32_t id = in_.ReadI32("ArraySinglePrimitive object id");
  // Arrays need a positive id, hence `true` here and in the other array readers.
  ReserveId(id, offset, true);
  const int32_t length = ReadCount("ArraySinglePrimitive length");
  PrimitiveArrayObject array;
  array.element_type = ReadPrimitiveType("ArraySinglePrimitive element type");
  ReadPrimitiveElements(array, length);
  Store(id, NrbfObject{offset, static_cast<uint8_t>(RecordType::ArraySinglePrimitive), std::move(array)});
  return id;
}

int32_t Parser::ReadArraySingleItems(uint8_t type, size_t offset, int depth) {
  const std::string name = RecordTypeName(type);
  const int32_t id = in_.ReadI32(name + " object id");
  ReserveId(id, offset, true);
  // Not read through ReadCount, whose limit of one byte per element is wrong here: a single null
  // record of a few bytes can fill a long array.
  const int32_t length = in_.ReadI32(name + " length");
  if (length < 0) Fail(offset, name + " length " + std::to_string(length) + " is negative");
  ObjectArrayObject array;
  ReadItems(array, length, depth, id);
  Store(id, NrbfObject{offset, type, std::move(array)});
  return id;
}

int32_t Parser::ReadBinaryArray(size_t offset, int depth) {
  const int32_t id = in_.ReadI32("BinaryArray object id");
  ReserveId(id, offset, true);
  const uint8_t shape_code = in_.ReadU8("BinaryArray shape");
  if (shape_code > kMaxBinaryArrayType) Fail(offset, "BinaryArray shape " + std::to_string(shape_code) + " is unknown");
  const auto shape = static_cast<BinaryArrayType>(shape_code);
  const bool rectangular = shape == BinaryArrayType::Rectangular || shape == BinaryArrayType::RectangularOffset;
  // The three shapes with lower bounds have the highest codes, 3 to 5, so one comparison finds
  // them.
  const bool offsets = shape_code >= static_cast<uint8_t>(BinaryArrayType::SingleOffset);
  const int32_t rank = in_.ReadI32("BinaryArray rank");
  // Only rectangular shapes may have several dimensions. The upper limit also bounds the two loops
  // below.
  if (rank < 1 || (!rectangular && rank != 1) || rank > 32) {
    Fail(offset, "BinaryArray rank " + std::to_string(rank) + " does not fit its shape");
  }
  int64_t total = 1;
  for (int32_t i = 0; i < rank; ++i) {
    const int32_t length = in_.ReadI32("BinaryArray length");
    if (length < 0) Fail(offset, "BinaryArray length " + std::to_string(length) + " is negative");
    // total is at most 2^31-1 before each step and so is length, so the product stays under 2^62
    // and cannot overflow. A length of 0 makes the whole array empty.
    total *= length;
    if (total > std::numeric_limits<int32_t>::max()) Fail(offset, "BinaryArray has more than 2^31-1 elements");
  }
  bool zero_based = true;
  if (offsets) {
    // The read stands left of && so that each bound is consumed even after one was non-zero; the
    // other way round, the cursor would stop short.
    for (int32_t i = 0; i < rank; ++i) zero_based = in_.ReadI32("BinaryArray lower bound") == 0 && zero_based;
  }
  const BinaryType item = ReadBinaryType("BinaryArray item type");
  const MemberType item_type = ReadAdditionalInfo(item, "BinaryArray item type details");
  if (item == BinaryType::Primitive) {
    PrimitiveArrayObject array;
    array.element_type = item_type.primitive;
    // False for a jagged shape or a non-zero lower bound, even with one dimension, so a reader can
    // tell that raw is not a plain array.
    array.single_zero_based =
        rank == 1 && zero_based && (shape == BinaryArrayType::Single || shape == BinaryArrayType::SingleOffset);
    ReadPrimitiveElements(array, total);
    Store(id, NrbfObject{offset, static_cast<uint8_t>(RecordType::BinaryArray), std::move(array)});
  } else {
    ObjectArrayObject array;
    // Items of a rectangular array are numbered straight through in stream order: 2 by 3 gives
    // indexes 0 to 5, and the separate lengths are not kept.
    ReadItems(array, total, depth, id);
    Store(id, NrbfObject{offset, static_cast<uint8_t>(RecordType::BinaryArray), std::move(array)});
  }
  return id;
}

void Parser::ReadPrimitiveElements(PrimitiveArrayObject& array, int64_t count) {
  const size_t at = in_.Offset();
  array.element_count = count;
  const std::string type_name = PrimitiveTypeName(array.element_type);
  const int size = PrimitiveFixedSize(array.element_type);
  const auto ucount = static_cast<uint64_t>(count);
  if (size > 0) {
    // count is at most 2^31-1 and size at most 8, so the 64-bit product cannot wrap.
    if (ucount * static_cast<uint64_t>(size) > in_.Remaining()) {
      Fail(at, "array of " + std::to_string(count) + " " + type_name + " elements needs " +
                   std::to_string(ucount * static_cast<uint64_t>(size)) + " bytes, only " +
                   std::to_string(in_.Remaining()) + " left");
    }
    const auto bytes = in_.ReadBytes(static_cast<size_t>(ucount) * static_cast<size_t>(size), "array elements");
    if (array.element_type == PrimitiveType::Boolean) {
      for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] > 1) {
          Fail(at + i,
               "Boolean array element " + std::to_string(i) + " is " + std::to_string(bytes[i]) + ", neither 0 nor 1");
        }
      }
    }
    // bytes is a view into the input, so the elements are copied for the document to own.
    array.raw.assign(bytes.begin(), bytes.end());
    return;
  }
  // Char and Decimal elements take at least one byte each.
  if (ucount > in_.Remaining()) {
    Fail(at, "array of " + std::to_string(count) + " " + type_name + " elements is longer than the " +
                 std::to_string(in_.Remaining()) + " bytes left");
  }
  const std::string field = type_name + " array element";
  for (int64_t i = 0; i < count; ++i) {
    const size_t start = in_.Offset();
    // Called to check the element and move the cursor; the decoded value is dropped.
    ReadPrimitive(array.element_type, field);
    if (array.element_type == PrimitiveType::Char) {
      // The bytes between the two cursor positions are one encoded character, 1 to 4 bytes, kept
      // as written.
      const auto bytes = in_.Bytes().subspan(start, in_.Offset() - start);
      array.raw.insert(array.raw.end(), bytes.begin(), bytes.end());
    }
  }
}

// Reads records until they account for `count` items. Nulls only move the index: in an array of 5,
// a run of 3 nulls, a string and one more null leave a single entry with index 3.
void Parser::ReadItems(ObjectArrayObject& array, int64_t count, int depth, int32_t array_id) {
  array.element_count = count;
  const ValueSite site{kNoClass, 0, array_id};
  int64_t index = 0;
  while (index < count) {
    ValueRecord read = ReadValue(depth, site);
    if (read.null_count > 0) {
      if (read.null_count > count - index) {
        Fail(read.value.offset, "a run of " + std::to_string(read.null_count) + " nulls covers more than the " +
                                    std::to_string(count - index) + " items left");
      }
      index += read.null_count;
      continue;
    }
    // Null runs are not charged, since they store nothing.
    ChargeSlots(1, read.value.offset);
    // The index only grows, so the entries end up sorted by it without duplicates.
    array.items.emplace_back(index, std::move(read.value));
    ++index;
  }
}

BinaryType Parser::ReadBinaryType(const std::string& field) {
  const size_t at = in_.Offset();
  const uint8_t code = in_.ReadU8(field);
  if (code > kMaxBinaryType) Fail(at, field + ": unknown binary type " + std::to_string(code));
  return static_cast<BinaryType>(code);
}

PrimitiveType Parser::ReadPrimitiveType(const std::string& field) {
  const size_t at = in_.Offset();
  const uint8_t code = in_.ReadU8(field);
  if (!IsKnownPrimitiveType(code)) Fail(at, field + ": unknown primitive type " + std::to_string(code));
  const auto type = static_cast<PrimitiveType>(code);
  // Both codes belong to the format but have a fixed size of 0; let through, they would reach the
  // default branch of ReadPrimitive and yield a value without reading a byte.
  if (type == PrimitiveType::Null || type == PrimitiveType::String) {
    Fail(at, field + ": primitive type " + PrimitiveTypeName(type) + " cannot hold a value here");
  }
  return type;
}

PrimitiveValue Parser::ReadPrimitive(PrimitiveType type, std::string_view field, const ValueSite* site) {
  // Builds the text only when called, which happens on the error paths, so ordinary values do not
  // pay for it.
  const auto name = [&] { return site ? "value of " + Describe(*site) : std::string(field); };
  PrimitiveValue value;
  value.type = type;
  const size_t at = in_.Offset();
  const int size = PrimitiveFixedSize(type);
  // The cursor would catch this too, but knows only the generic field text; checking here lets the
  // message name the member and class.
  if (size > 0 && static_cast<size_t>(size) > in_.Remaining()) {
    Fail(at, "data ends inside the " + std::string(PrimitiveTypeName(type)) + " " + name() + " (needs " +
                 std::to_string(size) + " bytes, " + std::to_string(in_.Remaining()) + " left)");
  }
  switch (type) {
    case PrimitiveType::Char:
      value.bits = in_.ReadUtf8Char(field);
      break;
    case PrimitiveType::Decimal:
      // The text is read to move past it and check its UTF-8, then discarded, so bits stays 0.
      in_.ReadLengthPrefixedString(field);
      break;
    default:
      // No sign is extended: an Int16 of -1 is held as 0xFFFF, so a user must narrow bits to the
      // declared type before reading it as a number.
      value.bits = in_.ReadLittleEndian(size, field);
      break;
  }
  if (type == PrimitiveType::Boolean && value.bits > 1) {
    Fail(at, name() + ": Boolean " + std::to_string(value.bits) + " is neither 0 nor 1");
  }
  return value;
}

int32_t Parser::ReadCount(const std::string& field) {
  const size_t at = in_.Offset();
  const int32_t count = in_.ReadI32(field);
  // Must come before the cast below, which would turn a negative count into a huge one.
  if (count < 0) Fail(at, field + " " + std::to_string(count) + " is negative");
  // Everything counted here takes at least one byte.
  if (static_cast<size_t>(count) > in_.Remaining()) {
    Fail(at, field + " " + std::to_string(count) + " is more than the " + std::to_string(in_.Remaining()) +
                 " bytes left can hold");
  }
  return count;
}

// Claims an id for one object. It runs before the contents are read, so a nested object that
// repeats the id of its holder is caught. Zero is refused for all objects, negative ids only where
// must_be_positive is set.
void Parser::ReserveId(int32_t id, size_t offset, bool must_be_positive) {
  if (id == 0 || (must_be_positive && id < 0)) {
    Fail(offset, "object id " + std::to_string(id) + " is not allowed" +
                     (must_be_positive ? " (array ids must be positive)" : " (ids must not be 0)"));
  }
  const auto [it, inserted] = id_offsets_.emplace(id, offset);
  if (!inserted) {
    Fail(offset,
         "object id " + std::to_string(id) + " is defined twice (first at byte " + std::to_string(it->second) + ")");
  }
}

void Parser::ChargeSlots(size_t count, size_t offset) {
  // A real stream spends at least a byte on almost every value; this bound
  // stops runs of nulls and reused class metadata from multiplying memory.
  slots_used_ += count;
  // A 500-byte stream has a budget of 756. With a class of 100 members, seven objects use 700
  // slots and the eighth, reaching 800, fails.
  if (slots_used_ > slot_budget_) {
    Fail(offset, "the stream describes more values than " + std::to_string(in_.Size()) + " bytes can hold");
  }
}

void Parser::CheckLinks() const {
  // Only MemberReference records are listed here. Objects written inline were stored before their
  // reference was made, so they need no check.
  for (const auto& [id, offset] : references_) {
    if (doc_.objects.find(id) == doc_.objects.end()) {
      Fail(offset, "MemberReference to object " + std::to_string(id) + ", which the stream does not define");
    }
  }
  for (const ClassMetadata& meta : doc_.classes) {
    // System classes carry no library id, and their default of 0 must not be looked up.
    if (!meta.is_system && doc_.libraries.find(meta.library_id) == doc_.libraries.end()) {
      Fail(meta.offset, "class " + Quoted(meta.name) + " names library " + std::to_string(meta.library_id) +
                            ", which the stream does not define");
    }
  }
}

}  // namespace

// The object must come from this document, since its metadata index is used on the document's own
// classes. The last std::get relies on the three tests above having ruled out the other kinds of
// body.
std::string DescribeObject(const NrbfDocument& document, const NrbfObject& object) {
  if (std::holds_alternative<StringObject>(object.body)) return "a string";
  if (const auto* array = std::get_if<PrimitiveArrayObject>(&object.body)) {
    return std::string(array->single_zero_based ? "a " : "a multi-dimensional or offset ") +
           PrimitiveTypeName(array->element_type) + " array";
  }
  if (std::holds_alternative<ObjectArrayObject>(object.body)) return "an object array";
  const auto& cls = std::get<ClassObject>(object.body);
  return "an object of class " + Quoted(document.classes[cls.metadata].name);
}

// The result owns copies of its strings and array bytes, so the input may be released once this
// returns.
NrbfDocument ParseNrbf(std::span<const uint8_t> bytes) { return Parser(bytes).Run(); }

}  // namespace dm::game::nrbf
