// EncodeTruckGameData: writes the save record as one MS-NRBF stream.
//
// Layout: SerializationHeaderRecord (root 1, header -1, version 1.0),
// BinaryLibrary 2, ClassWithMembersAndTypes 1 with the member table of
// truck_game_data_layout.h, the member values in order, then one
// ArraySinglePrimitive per non-null array (in member order), MessageEnd.
// Values: Int32 as 4 bytes, Boolean as 1 byte, texts as BinaryObjectString
// (or MemberReference to an equal text written before), arrays as
// MemberReference to the array record that follows, null arrays as
// ObjectNull.

#include <map>
#include <string>

#include "game/game_state/save/nrbf_byte_writer.h"
#include "game/game_state/save/save_codec.h"
#include "game/game_state/save/truck_game_data_layout.h"

namespace dm::game {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

class SaveStreamWriter {
 public:
  std::vector<uint8_t> Write(const TruckGameData& d) {
    WriteHeaderAndClass();
    Int32(d.TotalCash);
    Bool(d.IsProfileCreated);
    Text(d.PlayerName);
    Text(d.PlayerGender);
    Text(d.PlayerCompanyName);
    Text(d.GameLanguage);
    Int32(d.PlayerCurrentImageNumber);
    Int32(d.PlayerCompanyCurrentImageNumber);
    Int32(d.PlayerCountryCurrentImageNumber);
    ByteArray(d.texture);
    Bool(d.IsTrucksDataPopulated);
    Int32(d.TotalTrucks);
    Int32(d.CurrentTruck);
    BoolArray(d.TruckUnlockedOrNot);
    ByteArray(d.CustomBillboardTexture);
    WriteArrays();
    out_.PutRecord(RecordType::MessageEnd);
    return out_.Take();
  }

 private:
  // An array whose record follows the class record; points into the data
  // being written, which outlives the writer.
  struct PendingArray {
    int32_t id;
    const std::vector<uint8_t>* bytes = nullptr;
    const std::vector<bool>* bools = nullptr;
  };

  void WriteHeaderAndClass() {
    out_.PutRecord(RecordType::SerializationHeader);
    out_.PutI32(kSaveRootId);
    out_.PutI32(-1);  // header id: no header objects
    out_.PutI32(1);   // major version
    out_.PutI32(0);   // minor version

    out_.PutRecord(RecordType::BinaryLibrary);
    out_.PutI32(kSaveLibraryId);
    out_.PutLengthPrefixedString(kSaveLibraryName);

    out_.PutRecord(RecordType::ClassWithMembersAndTypes);
    out_.PutI32(kSaveRootId);
    out_.PutLengthPrefixedString(kTruckGameDataClassName);
    out_.PutI32(static_cast<int32_t>(kTruckGameDataMembers.size()));
    for (const SaveMemberLayout& member : kTruckGameDataMembers) out_.PutLengthPrefixedString(member.name);
    for (const SaveMemberLayout& member : kTruckGameDataMembers) out_.PutU8(static_cast<uint8_t>(member.binary));
    for (const SaveMemberLayout& member : kTruckGameDataMembers) {
      if (member.binary == BinaryType::Primitive || member.binary == BinaryType::PrimitiveArray) {
        out_.PutU8(static_cast<uint8_t>(member.primitive));
      }
    }
    out_.PutI32(kSaveLibraryId);
  }

  void Int32(int32_t value) { out_.PutI32(value); }
  void Bool(bool value) { out_.PutU8(value ? 1 : 0); }

  void Text(const std::string& text) {
    const auto it = strings_.find(text);
    if (it != strings_.end()) {
      out_.PutRecord(RecordType::MemberReference);
      out_.PutI32(it->second);
      return;
    }
    const int32_t id = next_id_++;
    strings_.emplace(text, id);
    out_.PutRecord(RecordType::BinaryObjectString);
    out_.PutI32(id);
    out_.PutLengthPrefixedString(text);
  }

  void ByteArray(const std::optional<std::vector<uint8_t>>& bytes) {
    if (!bytes) return out_.PutRecord(RecordType::ObjectNull);
    arrays_.push_back({Reference(), &*bytes, nullptr});
  }

  void BoolArray(const std::optional<std::vector<bool>>& bools) {
    if (!bools) return out_.PutRecord(RecordType::ObjectNull);
    arrays_.push_back({Reference(), nullptr, &*bools});
  }

  // Writes a MemberReference to a new id and returns that id.
  int32_t Reference() {
    const int32_t id = next_id_++;
    out_.PutRecord(RecordType::MemberReference);
    out_.PutI32(id);
    return id;
  }

  void WriteArrays() {
    for (const PendingArray& array : arrays_) {
      out_.PutRecord(RecordType::ArraySinglePrimitive);
      out_.PutI32(array.id);
      if (array.bytes) {
        out_.PutI32(nrbf::CountAsI32(array.bytes->size()));
        out_.PutU8(static_cast<uint8_t>(PrimitiveType::Byte));
        out_.PutBytes(*array.bytes);
      } else {
        out_.PutI32(nrbf::CountAsI32(array.bools->size()));
        out_.PutU8(static_cast<uint8_t>(PrimitiveType::Boolean));
        for (const bool unlocked : *array.bools) out_.PutU8(unlocked ? 1 : 0);
      }
    }
  }

  nrbf::ByteWriter out_;
  int32_t next_id_ = kSaveFirstValueId;
  std::map<std::string, int32_t, std::less<>> strings_;
  std::vector<PendingArray> arrays_;
};

}  // namespace

std::vector<uint8_t> EncodeTruckGameData(const TruckGameData& data) { return SaveStreamWriter().Write(data); }

}  // namespace dm::game
