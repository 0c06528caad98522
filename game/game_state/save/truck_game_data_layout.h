#pragma once
// How TruckGameData appears in the stream: class name, library, and the 15
// members with their declared types, in file order. The writer emits this
// table and the reader requires it, so the two cannot drift apart.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/game_state/save/nrbf_format.h"

namespace dm::game {

struct SaveMemberLayout {
  std::string_view name;
  nrbf::BinaryType binary;
  nrbf::PrimitiveType primitive;  // Primitive and PrimitiveArray members only
};

inline constexpr std::string_view kTruckGameDataClassName = "TruckGameData";
inline constexpr std::string_view kSaveLibraryName =
    "Dunmoravel.GameState, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr int32_t kSaveRootId = 1;
inline constexpr int32_t kSaveLibraryId = 2;
inline constexpr int32_t kSaveFirstValueId = 3;  // strings and arrays count up from here

namespace save_layout {
using nrbf::BinaryType;
using nrbf::PrimitiveType;
inline constexpr SaveMemberLayout kInt32{"", BinaryType::Primitive, PrimitiveType::Int32};
inline constexpr SaveMemberLayout kBool{"", BinaryType::Primitive, PrimitiveType::Boolean};
inline constexpr SaveMemberLayout kText{"", BinaryType::String, PrimitiveType::Null};
inline constexpr SaveMemberLayout kBytes{"", BinaryType::PrimitiveArray, PrimitiveType::Byte};
inline constexpr SaveMemberLayout kBools{"", BinaryType::PrimitiveArray, PrimitiveType::Boolean};
constexpr SaveMemberLayout Named(std::string_view name, SaveMemberLayout type) {
  return {name, type.binary, type.primitive};
}
}  // namespace save_layout

inline constexpr std::array<SaveMemberLayout, 15> kTruckGameDataMembers = {
    save_layout::Named("TotalCash", save_layout::kInt32),
    save_layout::Named("IsProfileCreated", save_layout::kBool),
    save_layout::Named("PlayerName", save_layout::kText),
    save_layout::Named("PlayerGender", save_layout::kText),
    save_layout::Named("PlayerCompanyName", save_layout::kText),
    save_layout::Named("GameLanguage", save_layout::kText),
    save_layout::Named("PlayerCurrentImageNumber", save_layout::kInt32),
    save_layout::Named("PlayerCompanyCurrentImageNumber", save_layout::kInt32),
    save_layout::Named("PlayerCountryCurrentImageNumber", save_layout::kInt32),
    save_layout::Named("texture", save_layout::kBytes),
    save_layout::Named("IsTrucksDataPopulated", save_layout::kBool),
    save_layout::Named("TotalTrucks", save_layout::kInt32),
    save_layout::Named("CurrentTruck", save_layout::kInt32),
    save_layout::Named("TruckUnlockedOrNot", save_layout::kBools),
    save_layout::Named("CustomBillboardTexture", save_layout::kBytes),
};

// Index of each member in kTruckGameDataMembers (and in the stream).
namespace save_member {
enum Index : size_t {
  kTotalCash,
  kIsProfileCreated,
  kPlayerName,
  kPlayerGender,
  kPlayerCompanyName,
  kGameLanguage,
  kPlayerCurrentImageNumber,
  kPlayerCompanyCurrentImageNumber,
  kPlayerCountryCurrentImageNumber,
  kTexture,
  kIsTrucksDataPopulated,
  kTotalTrucks,
  kCurrentTruck,
  kTruckUnlockedOrNot,
  kCustomBillboardTexture,
};
}  // namespace save_member

}  // namespace dm::game
