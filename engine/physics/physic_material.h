#pragma once
// Surface properties of colliders, shared by identity: every collider that
// names "physics/Mud" holds the same PhysicMaterial object, so game tables
// (ground kinds for wheels, sounds) can match entries by pointer.
//
// In scene files:
//   "material": "physics/Mud"      assets/physics/Mud.physicmaterial
//   "material": {"dynamicFriction": 0.4, "staticFriction": 0.5, "bounciness": 0}   one of its own
//
// Bullet multiplies the two frictions and the two bouncinesses of a contact.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/field_traits.h"

namespace dm {

struct PhysicMaterial {
  std::string name;  // the asset name, "" for a material of its own
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;
};
using PhysicMaterialRef = std::shared_ptr<PhysicMaterial>;

class PhysicMaterials {
 public:
  // Loads assets/NAME.physicmaterial once; null with the reason (file and
  // field) in `error`.
  static PhysicMaterialRef Load(const std::string& name, std::string& error);
  static std::string FromJson(const nlohmann::json& j, PhysicMaterial& out);
  static nlohmann::json ToJson(const PhysicMaterial& m);
  static void Clear();
};

template <>
struct FieldTraits<PhysicMaterialRef> {
  static constexpr FieldKind kind = FieldKind::Other;
  static nlohmann::json Get(const PhysicMaterialRef& v);
  static std::string Set(PhysicMaterialRef& v, const nlohmann::json& j, const RefResolver&);
};

}  // namespace dm
