// DecodeTruckGameData: reads the stream generically (nrbf_parser), then
// maps the root object onto TruckGameData. The root must be an object of
// class "TruckGameData" with member type information and exactly the 15
// members of truck_game_data_layout.h, same names, types and order; each
// value must be of its member's kind (a text member holds a string or null,
// an array member an array of the declared element type or null).

#include <new>
#include <set>
#include <string>

#include "game/game_state/save/nrbf_cursor.h"
#include "game/game_state/save/nrbf_parser.h"
#include "game/game_state/save/save_codec.h"
#include "game/game_state/save/truck_game_data_layout.h"

namespace dm::game {
namespace {

using nrbf::BinaryType;
using nrbf::Fail;
using nrbf::NrbfDocument;
using nrbf::PrimitiveType;
using nrbf::Value;

// Builds the type text that FindRoot puts on both sides of its "declared as ..., expected ..."
// message. The primitive is appended just for Primitive and PrimitiveArray, because for other
// kinds it carries no meaning: the layout's text members hold PrimitiveType::Null there as filler.
// An empty class_name adds nothing.
std::string DescribeType(BinaryType binary, PrimitiveType primitive, std::string_view class_name) {
  std::string text = nrbf::BinaryTypeName(binary);
  if (binary == BinaryType::Primitive) text += std::string(" ") + nrbf::PrimitiveTypeName(primitive);
  if (binary == BinaryType::PrimitiveArray) text += std::string(" of ") + nrbf::PrimitiveTypeName(primitive);
  if (!class_name.empty()) text += " " + nrbf::Quoted(class_name);
  return text;
}

// Maps one parsed document onto TruckGameData. It borrows the document, which must outlive the
// reader, and Read uses it up, so a reader and its document serve for one call.
class RootReader {
 public:
  // Takes the document's picture bytes over instead of copying them (pictures
  // are megabytes and every cash look-up reads the whole file).
  explicit RootReader(NrbfDocument& doc) : doc_(doc) {}

  // FindRoot has to run first: it sets root_ and proves that the layout's indexes fit the stream's
  // class. The accessors below do no such checks themselves and pick each value by index.
  TruckGameData Read() {
    FindRoot();
    TruckGameData d;
    d.TotalCash = Int32(save_member::kTotalCash);
    d.IsProfileCreated = Bool(save_member::kIsProfileCreated);
    d.PlayerName = Text(save_member::kPlayerName);
    d.PlayerGender = Text(save_member::kPlayerGender);
    d.PlayerCompanyName = Text(save_member::kPlayerCompanyName);
    d.GameLanguage = Text(save_member::kGameLanguage);
    d.PlayerCurrentImageNumber = Int32(save_member::kPlayerCurrentImageNumber);
    d.PlayerCompanyCurrentImageNumber = Int32(save_member::kPlayerCompanyCurrentImageNumber);
    d.PlayerCountryCurrentImageNumber = Int32(save_member::kPlayerCountryCurrentImageNumber);
    d.texture = Bytes(save_member::kTexture);
    d.IsTrucksDataPopulated = Bool(save_member::kIsTrucksDataPopulated);
    d.TotalTrucks = Int32(save_member::kTotalTrucks);
    d.CurrentTruck = Int32(save_member::kCurrentTruck);
    d.TruckUnlockedOrNot = Bools(save_member::kTruckUnlockedOrNot);
    d.CustomBillboardTexture = Bytes(save_member::kCustomBillboardTexture);
    return d;
  }

 private:
  // Finds the root object and checks its class against the layout table, failing at the first
  // difference. root_ is set before the class is checked, so a non-null root_ alone does not mean
  // the layout matched.
  void FindRoot() {
    const auto it = doc_.objects.find(doc_.root_id);
    if (it == doc_.objects.end()) {
      // No object exists to take an offset from, so the error points at byte 1, where the root id
      // sits in the stream header, right after the record type byte.
      Fail(1, "the header names root object " + std::to_string(doc_.root_id) + ", which the stream does not define");
    }
    const nrbf::NrbfObject& root = it->second;
    root_ = std::get_if<nrbf::ClassObject>(&root.body);
    if (!root_) {
      Fail(root.offset, "root object " + std::to_string(doc_.root_id) + " is " + nrbf::DescribeObject(doc_, root) +
                            ", expected an object of class '" + std::string(kTruckGameDataClassName) + "'");
    }
    const nrbf::ClassMetadata& meta = doc_.classes[root_->metadata];
    if (meta.name != kTruckGameDataClassName) {
      Fail(root.offset, "root object is of class " + nrbf::Quoted(meta.name) + ", expected '" +
                            std::string(kTruckGameDataClassName) + "'");
    }
    // From here on the class name is known to be TruckGameData.
    const std::string cls = "class '" + meta.name + "'";
    // These checks go from general to particular. The type information and the member count must
    // be settled before the loop, which indexes member_names and member_types by the layout's
    // positions.
    if (meta.is_system) Fail(meta.offset, cls + " is written as a system class, without a library");
    if (!meta.has_types) Fail(meta.offset, cls + " is written without member types");
    if (meta.member_names.size() != kTruckGameDataMembers.size()) {
      Fail(meta.offset, cls + " has " + std::to_string(meta.member_names.size()) + " members, expected " +
                            std::to_string(kTruckGameDataMembers.size()));
    }
    for (size_t i = 0; i < kTruckGameDataMembers.size(); ++i) {
      const SaveMemberLayout& want = kTruckGameDataMembers[i];
      if (meta.member_names[i] != want.name) {
        // The position in the message counts from 1: PlayerName has index 2 and is reported as
        // member 3.
        Fail(meta.offset, "member " + std::to_string(i + 1) + " of " + cls + " is named " +
                              nrbf::Quoted(meta.member_names[i]) + ", expected '" + std::string(want.name) + "'");
      }
      const nrbf::MemberType& got = meta.member_types[i];
      // The primitive type is compared only where the layout gives one that matters. A text member
      // matches on BinaryType::String alone, while TruckUnlockedOrNot declared as an array of Byte
      // is refused although its binary type agrees.
      const bool has_primitive = want.binary == BinaryType::Primitive || want.binary == BinaryType::PrimitiveArray;
      if (got.binary != want.binary || (has_primitive && got.primitive != want.primitive)) {
        Fail(meta.offset, "member '" + std::string(want.name) + "' is declared as " +
                              DescribeType(got.binary, got.primitive, got.class_name) + ", expected " +
                              DescribeType(want.binary, want.primitive, {}));
      }
    }
  }

  // Valid only after FindRoot has succeeded, since root_ is null until then. The index is a
  // save_member value.
  const Value& At(size_t index) const { return root_->members[index]; }
  static std::string Name(size_t index) { return "member '" + std::string(kTruckGameDataMembers[index].name) + "'"; }

  // Primitive members were read with their declared type, already checked.
  int32_t Int32(size_t index) const { return static_cast<int32_t>(static_cast<uint32_t>(At(index).primitive.bits)); }
  // Any non-zero value counts as true, the same rule Bools applies to array elements.
  bool Bool(size_t index) const { return At(index).primitive.bits != 0; }

  // The object a reference member points at; nullptr for null.
  const nrbf::NrbfObject* Target(size_t index) const {
    const Value& value = At(index);
    if (value.kind == Value::Kind::Null) return nullptr;
    // The reference field is meaningful only for a value of kind Reference, so this check must
    // precede the look-up.
    if (value.kind != Value::Kind::Reference) Fail(value.offset, Name(index) + " holds a primitive value");
    // References were checked to resolve when the stream was read.
    return &doc_.objects.at(value.reference);
  }

  // Reports the offset of the member's value, not that of the object it points at. Being noreturn,
  // it lets callers dereference their pointer right after the check.
  [[noreturn]] void WrongKind(size_t index, const nrbf::NrbfObject& target, const std::string& expected) const {
    Fail(At(index).offset, Name(index) + " refers to object " + std::to_string(At(index).reference) + ", which is " +
                               nrbf::DescribeObject(doc_, target) + ", not " + expected);
  }

  // Returns a copy, because several text members may refer to one string object and each needs its
  // own text.
  std::string Text(size_t index) const {
    const nrbf::NrbfObject* target = Target(index);
    // A std::string has no null state, so null ends up the same as an empty text, whereas Bools
    // keeps null apart as nullopt.
    if (!target) return {};
    const auto* text = std::get_if<nrbf::StringObject>(&target->body);
    if (!text) WrongKind(index, *target, "a string");
    return text->value;
  }

  // Returns nullptr only for a null member; a target of the wrong kind throws instead.
  const nrbf::PrimitiveArrayObject* Array(size_t index, PrimitiveType element) const {
    const nrbf::NrbfObject* target = Target(index);
    if (!target) return nullptr;
    const auto* array = std::get_if<nrbf::PrimitiveArrayObject>(&target->body);
    const std::string expected = std::string("a ") + nrbf::PrimitiveTypeName(element) + " array";
    // The null test comes first, as the other two read through the pointer. An array with the
    // right element type is still refused unless it is single-dimensional and zero-based, since
    // callers treat raw as one flat list.
    if (!array || array->element_type != element || !array->single_zero_based) WrongKind(index, *target, expected);
    return array;
  }

  std::optional<std::vector<uint8_t>> Bytes(size_t index) {
    const auto* array = Array(index, PrimitiveType::Byte);
    if (!array) return std::nullopt;
    // Both picture members may refer to one array: only the first takes it.
    if (!taken_.insert(At(index).reference).second) return array->raw;
    return std::move(const_cast<nrbf::PrimitiveArrayObject*>(array)->raw);
  }

  std::optional<std::vector<bool>> Bools(size_t index) const {
    const auto* array = Array(index, PrimitiveType::Boolean);
    if (!array) return std::nullopt;
    // raw holds one byte per element, so its size is the element count: bytes 1, 0, 1 become true,
    // false, true. An empty array gives an empty vector, not nullopt.
    std::vector<bool> bools(array->raw.size());
    for (size_t i = 0; i < bools.size(); ++i) bools[i] = array->raw[i] != 0;
    return bools;
  }

  // Non-const so that picture bytes can be moved out of it.
  NrbfDocument& doc_;
  std::set<int32_t> taken_;
  // Points into doc_.objects, so that container must not drop or replace the root object while the
  // reader is in use.
  const nrbf::ClassObject* root_ = nullptr;
};

}  // namespace

// The result starts as not ok with default data. Both are changed only after Read has returned, so
// a failure halfway never exposes a partly filled record.
SaveDecodeResult DecodeTruckGameData(std::span<const uint8_t> bytes) {
  SaveDecodeResult result;
  try {
    NrbfDocument doc = nrbf::ParseNrbf(bytes);
    result.data = RootReader(doc).Read();
    result.ok = true;
  } catch (const nrbf::NrbfError& error) {
    result.error = error.what();
  } catch (const std::bad_alloc&) {
    // Running out of memory becomes a failed decode instead of an exception. The size given is
    // that of the whole input.
    result.error = "not enough memory to read " + std::to_string(bytes.size()) + " bytes of save data";
  }
  return result;
}

}  // namespace dm::game
