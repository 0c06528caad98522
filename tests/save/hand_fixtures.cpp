#include "tests/save/hand_fixtures.h"

#include <string_view>

namespace dm::game::test {
namespace {

using Bytes = std::vector<uint8_t>;

void Append(Bytes& out, std::initializer_list<uint8_t> bytes) { out.insert(out.end(), bytes); }
void Append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// The class record of TruckGameData after its object id: name, member count,
// 15 names, 15 binary types, the additional type infos, library id.
void AppendTruckClassBody(Bytes& out, uint8_t library_id) {
  Append(out, {0x0D});
  Append(out, "TruckGameData");
  Append(out, {0x0F, 0x00, 0x00, 0x00});  // member count 15
  Append(out, {0x09});
  Append(out, "TotalCash");
  Append(out, {0x10});
  Append(out, "IsProfileCreated");
  Append(out, {0x0A});
  Append(out, "PlayerName");
  Append(out, {0x0C});
  Append(out, "PlayerGender");
  Append(out, {0x11});
  Append(out, "PlayerCompanyName");
  Append(out, {0x0C});
  Append(out, "GameLanguage");
  Append(out, {0x18});
  Append(out, "PlayerCurrentImageNumber");
  Append(out, {0x1F});
  Append(out, "PlayerCompanyCurrentImageNumber");
  Append(out, {0x1F});
  Append(out, "PlayerCountryCurrentImageNumber");
  Append(out, {0x07});
  Append(out, "texture");
  Append(out, {0x15});
  Append(out, "IsTrucksDataPopulated");
  Append(out, {0x0B});
  Append(out, "TotalTrucks");
  Append(out, {0x0C});
  Append(out, "CurrentTruck");
  Append(out, {0x12});
  Append(out, "TruckUnlockedOrNot");
  Append(out, {0x16});
  Append(out, "CustomBillboardTexture");
  // BinaryTypeEnum per member: 0 Primitive, 1 String, 7 PrimitiveArray.
  Append(out, {0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x07, 0x07});
  // Additional infos for the Primitive/PrimitiveArray members, in order:
  // Int32 (8), Boolean (1), Int32 x3, Byte (2), Boolean, Int32 x2, Boolean, Byte.
  Append(out, {0x08, 0x01, 0x08, 0x08, 0x08, 0x02, 0x01, 0x08, 0x08, 0x01, 0x02});
  Append(out, {library_id, 0x00, 0x00, 0x00});
}

Bytes BuildFixtureA() {
  Bytes out;
  // SerializationHeaderRecord: type 0, root id 1, header id -1, version 1.0.
  Append(out, {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  // BinaryLibrary: type 12, id 2, name of 75 (0x4B) bytes.
  Append(out, {0x0C, 0x02, 0x00, 0x00, 0x00, 0x4B});
  Append(out, "Dunmoravel.GameState, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  // ClassWithMembersAndTypes: type 5, object id 1, ..., library 2.
  Append(out, {0x05, 0x01, 0x00, 0x00, 0x00});
  AppendTruckClassBody(out, 0x02);
  // Member values.
  Append(out, {0xDC, 0x05, 0x00, 0x00});  // TotalCash 1500
  Append(out, {0x01});                    // IsProfileCreated true
  Append(out, {0x06, 0x03, 0x00, 0x00, 0x00, 0x04});
  Append(out, "Anna");  // PlayerName: string 3
  Append(out, {0x06, 0x04, 0x00, 0x00, 0x00, 0x06});
  Append(out, "Female");                        // PlayerGender: string 4
  Append(out, {0x09, 0x03, 0x00, 0x00, 0x00});  // PlayerCompanyName: reference to 3
  Append(out, {0x06, 0x05, 0x00, 0x00, 0x00, 0x07});
  Append(out, "English");                       // GameLanguage: string 5
  Append(out, {0x02, 0x00, 0x00, 0x00});        // PlayerCurrentImageNumber 2
  Append(out, {0x03, 0x00, 0x00, 0x00});        // PlayerCompanyCurrentImageNumber 3
  Append(out, {0x01, 0x00, 0x00, 0x00});        // PlayerCountryCurrentImageNumber 1
  Append(out, {0x09, 0x06, 0x00, 0x00, 0x00});  // texture: reference to array 6
  Append(out, {0x01});                          // IsTrucksDataPopulated true
  Append(out, {0x03, 0x00, 0x00, 0x00});        // TotalTrucks 3
  Append(out, {0x01, 0x00, 0x00, 0x00});        // CurrentTruck 1
  Append(out, {0x09, 0x07, 0x00, 0x00, 0x00});  // TruckUnlockedOrNot: reference to array 7
  Append(out, {0x0A});                          // CustomBillboardTexture: ObjectNull
  // ArraySinglePrimitive: type 15, id 6, length 4, Byte: the PNG signature start.
  Append(out, {0x0F, 0x06, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x89, 0x50, 0x4E, 0x47});
  // ArraySinglePrimitive: id 7, length 3, Boolean: true, false, true.
  Append(out, {0x0F, 0x07, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01});
  // MessageEnd.
  Append(out, {0x0B});
  // Left over from a longer stream written before (not part of the message).
  Append(out, {0x47, 0x0B, 0x00, 0xFF, 0x06, 0x2A});
  return out;
}

Bytes BuildFixtureB() {
  Bytes out;
  // SerializationHeaderRecord: root id 100 (0x64), header id -1, version 1.0.
  Append(out, {0x00, 0x64, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  // BinaryLibrary: id 7, name of 64 (0x40) bytes.
  Append(out, {0x0C, 0x07, 0x00, 0x00, 0x00, 0x40});
  Append(out, "SaveTools, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null");
  // ClassWithMembersAndTypes: object id 100, library 7.
  Append(out, {0x05, 0x64, 0x00, 0x00, 0x00});
  AppendTruckClassBody(out, 0x07);
  Append(out, {0x90, 0xD0, 0x03, 0x00});  // TotalCash 250000
  Append(out, {0x01});                    // IsProfileCreated true
  Append(out, {0x06, 0xC8, 0x00, 0x00, 0x00, 0x03});
  Append(out, "Kim");  // PlayerName: string 200
  Append(out, {0x06, 0xC9, 0x00, 0x00, 0x00, 0x04});
  Append(out, "Male");                          // PlayerGender: string 201
  Append(out, {0x09, 0xC8, 0x00, 0x00, 0x00});  // PlayerCompanyName: reference to 200
  Append(out, {0x06, 0xCA, 0x00, 0x00, 0x00, 0x07});
  Append(out, "Deutsch");                       // GameLanguage: string 202
  Append(out, {0x04, 0x00, 0x00, 0x00});        // PlayerCurrentImageNumber 4
  Append(out, {0x01, 0x00, 0x00, 0x00});        // PlayerCompanyCurrentImageNumber 1
  Append(out, {0x07, 0x00, 0x00, 0x00});        // PlayerCountryCurrentImageNumber 7
  Append(out, {0x0A});                          // texture: ObjectNull
  Append(out, {0x01});                          // IsTrucksDataPopulated true
  Append(out, {0x05, 0x00, 0x00, 0x00});        // TotalTrucks 5
  Append(out, {0x04, 0x00, 0x00, 0x00});        // CurrentTruck 4
  Append(out, {0x09, 0x2D, 0x01, 0x00, 0x00});  // TruckUnlockedOrNot: reference to 301
  Append(out, {0x09, 0x2C, 0x01, 0x00, 0x00});  // CustomBillboardTexture: reference to 300
  // The arrays in another order than their members: 300 (Byte) first.
  Append(out, {0x0F, 0x2C, 0x01, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0xAA, 0xBB, 0xCC});
  Append(out, {0x0F, 0x2D, 0x01, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x01});
  Append(out, {0x0B});  // MessageEnd
  return out;
}

}  // namespace

const std::vector<uint8_t>& FixtureABytes() {
  static const Bytes bytes = BuildFixtureA();
  return bytes;
}

TruckGameData FixtureARecord() {
  TruckGameData d;
  d.TotalCash = 1500;
  d.IsProfileCreated = true;
  d.PlayerName = "Anna";
  d.PlayerGender = "Female";
  d.PlayerCompanyName = "Anna";
  d.GameLanguage = "English";
  d.PlayerCurrentImageNumber = 2;
  d.PlayerCompanyCurrentImageNumber = 3;
  d.PlayerCountryCurrentImageNumber = 1;
  d.texture = std::vector<uint8_t>{0x89, 0x50, 0x4E, 0x47};
  d.IsTrucksDataPopulated = true;
  d.TotalTrucks = 3;
  d.CurrentTruck = 1;
  d.TruckUnlockedOrNot = std::vector<bool>{true, false, true};
  d.CustomBillboardTexture = std::nullopt;
  return d;
}

const std::vector<uint8_t>& FixtureBBytes() {
  static const Bytes bytes = BuildFixtureB();
  return bytes;
}

TruckGameData FixtureBRecord() {
  TruckGameData d;
  d.TotalCash = 250000;
  d.IsProfileCreated = true;
  d.PlayerName = "Kim";
  d.PlayerGender = "Male";
  d.PlayerCompanyName = "Kim";
  d.GameLanguage = "Deutsch";
  d.PlayerCurrentImageNumber = 4;
  d.PlayerCompanyCurrentImageNumber = 1;
  d.PlayerCountryCurrentImageNumber = 7;
  d.texture = std::nullopt;
  d.IsTrucksDataPopulated = true;
  d.TotalTrucks = 5;
  d.CurrentTruck = 4;
  d.TruckUnlockedOrNot = std::vector<bool>{true, false, false, true, true};
  d.CustomBillboardTexture = std::vector<uint8_t>{0xAA, 0xBB, 0xCC};
  return d;
}

}  // namespace dm::game::test
