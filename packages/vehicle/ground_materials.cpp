/*
 * Loads a table of ground kinds from JSON and picks the entry for the ground under a wheel.
 * Instance loads the shared table once and logs its errors, while Load collects messages for the
 * bad fields it finds and carries on. ForGround chooses by splat map or physic material and
 * otherwise takes the first entry, so the order in the file matters. The splat list holds
 * positions in the entry list, and Load keeps them in range for ForGround.
 */
#include "packages/vehicle/ground_materials.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/scene_file.h"
#include "engine/graphics/terrain.h"

namespace dm::vehicle {

GroundMaterials& GroundMaterials::Instance() {
  static GroundMaterials table = [] {
    GroundMaterials t;
    std::vector<std::string> errors;
    t.Load(Assets::Root() + "/vehicles/ground.json", errors);
    for (const std::string& e : errors) Log::Error(e);
    return t;
  }();
  return table;
}

bool GroundMaterials::Load(const std::string& file, std::vector<std::string>& errors) {
  nlohmann::json doc;
  std::string error;
  // An unreadable file returns before anything is cleared, so a table loaded earlier stays in
  // place.
  if (!ReadJsonFile(file, doc, error)) {
    errors.push_back(error);
    return false;
  }
  // The caller's list may already hold messages, so success means that none were added here.
  const size_t before = errors.size();
  auto bad = [&](const std::string& field, const std::string& what) {
    errors.push_back(file + ": " + field + ": " + what);
  };
  auto material = [&](const nlohmann::json& v, const std::string& field) -> PhysicMaterialRef {
    if (!v.is_string()) {
      bad(field, "expected a physic material name");
      return nullptr;
    }
    std::string e;
    PhysicMaterialRef m = PhysicMaterials::Load(v.get<std::string>(), e);
    if (!m) bad(field, e);
    return m;
  };
  frictions.clear();
  const nlohmann::json& entries = doc.value("entries", nlohmann::json::array());
  if (!entries.is_array() || entries.empty()) bad("entries", "expected a list of ground kinds");
  for (size_t i = 0; i < entries.size(); ++i) {
    const nlohmann::json& e = entries[i];
    const std::string at = "entries[" + std::to_string(i) + "]";
    GroundMaterialEntry g;
    g.name = e.value("name", "Ground " + std::to_string(i));
    if (e.contains("physicMaterial")) g.physicMaterial = material(e["physicMaterial"], at + ".physicMaterial");
    // A missing key keeps the default silently, a value of the wrong type keeps it with a message,
    // and a number out of range is clamped without one: a slip of 12 becomes 10.
    auto number = [&](const char* key, float& out, float lo, float hi) {
      if (!e.contains(key)) return;
      if (!e[key].is_number()) return bad(at + "." + key, "expected a number");
      out = std::clamp(e[key].get<float>(), lo, hi);
    };
    number("forwardStiffness", g.forwardStiffness, 0.0f, 4.0f);
    number("sidewaysStiffness", g.sidewaysStiffness, 0.0f, 4.0f);
    number("slip", g.slip, 0.0f, 10.0f);
    number("damp", g.damp, 0.0f, 1000.0f);
    g.particles = e.value("particles", "");
    // Without a current audio engine at load time, the entry has no skid sound and no error is
    // reported.
    if (e.contains("skidSound") && e["skidSound"].is_string() && AudioEngine::Current())
      g.skidSound = AudioEngine::Current()->Clip(e["skidSound"].get<std::string>());
    frictions.push_back(std::move(g));
  }
  useTerrainSplatMapForGroundFrictions = doc.value("useTerrainSplatMap", true);
  if (doc.contains("terrainPhysicMaterial"))
    terrainPhysicMaterial = material(doc["terrainPhysicMaterial"], "terrainPhysicMaterial");
  terrainSplatMapIndex.clear();
  if (doc.contains("terrainSplatMapIndex")) {
    for (const nlohmann::json& v : doc["terrainSplatMapIndex"]) {
      // Anything but an integer becomes -1 and so falls into the range error below.
      const int index = v.is_number_integer() ? v.get<int>() : -1;
      if (index < 0 || index >= static_cast<int>(frictions.size())) {
        bad("terrainSplatMapIndex",
            "expected entry numbers 0 to " + std::to_string(frictions.size()) + " - 1, got " + v.dump());
        // A bad number still fills its slot, so later layers keep their positions: with three
        // entries, [2, "x", 1] becomes 2, 0, 1.
        terrainSplatMapIndex.push_back(0);
      } else {
        terrainSplatMapIndex.push_back(index);
      }
    }
  }
  return errors.size() == before;
}

const GroundMaterialEntry& GroundMaterials::ForGround(const PhysicMaterial* material, const Terrain* terrain,
                                                      const glm::vec3& point) const {
  // This must come first: the code below indexes frictions, and a bad splat number is stored as 0
  // even when the table is empty.
  if (frictions.empty()) return fallback_;
  // A hit on terrain without a physic material also counts as terrain ground.
  const bool onTerrain = terrain && (!material || material == terrainPhysicMaterial.get());
  if (onTerrain && useTerrainSplatMapForGroundFrictions && !terrainSplatMapIndex.empty()) {
    // The strongest layer under the wheel decides.
    const glm::vec4 w = terrain->SplatWeights(point);
    int layer = 0;
    // Ties keep the lower layer. Weights 0.2, 0.5, 0.3, 0 pick layer 1.
    for (int i = 1; i < 4; ++i)
      if (w[i] > w[layer]) layer = i;
    // Layers past the end of a short list share its last slot: with two slots, layer 3 uses slot
    // 1.
    const size_t slot = static_cast<size_t>(std::min<int>(layer, static_cast<int>(terrainSplatMapIndex.size()) - 1));
    return frictions[static_cast<size_t>(terrainSplatMapIndex[slot])];
  }
  // The first match wins. A null material must not match here, or it would pick an entry that
  // names no material.
  for (const GroundMaterialEntry& e : frictions)
    if (material && e.physicMaterial.get() == material) return e;
  return frictions.front();
}

}  // namespace dm::vehicle
