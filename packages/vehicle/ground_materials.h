#pragma once
// The ground-material table: what each kind of ground does to the tyres
// (grip, wheel damping), when dust or spray flies and which skid sound
// plays. Entries are matched by the physic material of the collider a wheel
// stands on; on the terrain (its own physic material) the splat map decides
// the entry when the table says so. Read from assets/vehicles/ground.json;
// errors name the file and field, and the built-in tarmac entry stands in.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/physic_material.h"

namespace dm {
class Terrain;
struct WheelHit;
}  // namespace dm

namespace dm::vehicle {

struct GroundMaterialEntry {
  std::string name;
  PhysicMaterialRef physicMaterial;
  float forwardStiffness = 1.0f;
  float sidewaysStiffness = 1.0f;
  float slip = 0.3f;  // particle and skid threshold
  float damp = 0.25f;
  std::string particles;  // "", "dust" or "mud"
  AudioClipPtr skidSound;
};

class GroundMaterials {
 public:
  std::vector<GroundMaterialEntry> frictions;
  bool useTerrainSplatMapForGroundFrictions = true;
  PhysicMaterialRef terrainPhysicMaterial;
  std::vector<int> terrainSplatMapIndex;  // splat layer -> entry

  static GroundMaterials& Instance();  // loaded on first use
  // Reads a table; false with the messages in `errors` (the defaults stay for bad fields).
  bool Load(const std::string& file, std::vector<std::string>& errors);
  // The entry for what a wheel stands on (the first entry when nothing matches).
  const GroundMaterialEntry& ForGround(const PhysicMaterial* material, const Terrain* terrain,
                                       const glm::vec3& point) const;

 private:
  GroundMaterialEntry fallback_;  // full grip, when the table is empty
};

}  // namespace dm::vehicle
