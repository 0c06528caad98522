/*
 * Turns physic materials into JSON and back, and keeps each named one in a process-wide map so
 * that a name gives the same object until Clear. A field's Set sends a string through Load, which
 * reads the file on first use, and an object through FromJson into a material that is not shared
 * by name. Errors travel as strings, where an empty one means success, and a failed Set leaves the
 * field as it was.
 */
#include "engine/physics/physic_material.h"

#include <map>

#include "engine/data/assets.h"
#include "engine/data/scene_file.h"

namespace dm {
namespace {

std::map<std::string, PhysicMaterialRef>& Cache() {
  static std::map<std::string, PhysicMaterialRef> m;
  return m;
}

std::string ReadNumber(const nlohmann::json& j, const char* field, float& out) {
  if (!j.contains(field)) return {};
  if (!j[field].is_number()) return std::string("\"") + field + "\": expected a number, got " + j[field].dump();
  out = j[field].get<float>();
  return {};
}

}  // namespace

std::string PhysicMaterials::FromJson(const nlohmann::json& j, PhysicMaterial& out) {
  if (!j.is_object()) return "expected an object, got " + j.dump();
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "dynamicFriction" && it.key() != "staticFriction" && it.key() != "bounciness")
      return "\"" + it.key() + "\": not a physic material field";
  // Work on a copy, so that an error in a later field leaves out untouched. Fields missing from j
  // keep the value out came in with.
  PhysicMaterial m = out;
  for (const char* f : {"dynamicFriction", "staticFriction", "bounciness"}) {
    float* target = f[0] == 'd' ? &m.dynamicFriction : f[0] == 's' ? &m.staticFriction : &m.bounciness;
    std::string error = ReadNumber(j, f, *target);
    if (!error.empty()) return error;
  }
  out = m;
  return {};
}

nlohmann::json PhysicMaterials::ToJson(const PhysicMaterial& m) {
  return {{"dynamicFriction", m.dynamicFriction}, {"staticFriction", m.staticFriction}, {"bounciness", m.bounciness}};
}

PhysicMaterialRef PhysicMaterials::Load(const std::string& name, std::string& error) {
  auto it = Cache().find(name);
  if (it != Cache().end()) return it->second;
  const std::string path = Assets::Root() + "/" + name + ".physicmaterial";
  nlohmann::json doc;
  // A failed load is not cached, so the next call reads the file again.
  if (!ReadJsonFile(path, doc, error)) return nullptr;
  auto m = std::make_shared<PhysicMaterial>();
  m->name = name;
  error = FromJson(doc, *m);
  if (!error.empty()) {
    error = path + ": " + error;
    return nullptr;
  }
  Cache()[name] = m;
  return m;
}

// Colliders that hold a material keep it alive, but a later Load of that name makes a new object
// with another address.
void PhysicMaterials::Clear() { Cache().clear(); }

nlohmann::json FieldTraits<PhysicMaterialRef>::Get(const PhysicMaterialRef& v) {
  if (!v) return nullptr;
  if (!v->name.empty()) return v->name;
  return PhysicMaterials::ToJson(*v);
}

std::string FieldTraits<PhysicMaterialRef>::Set(PhysicMaterialRef& v, const nlohmann::json& j, const RefResolver&) {
  if (j.is_null()) {
    v = nullptr;
    return {};
  }
  std::string error;
  if (j.is_string()) {
    PhysicMaterialRef loaded = PhysicMaterials::Load(j.get<std::string>(), error);
    if (loaded) v = loaded;
    return error;
  }
  auto own = std::make_shared<PhysicMaterial>();
  error = PhysicMaterials::FromJson(j, *own);
  if (error.empty()) v = own;
  return error;
}

}  // namespace dm
