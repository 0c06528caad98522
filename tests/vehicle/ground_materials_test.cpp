// The ground table: entries matched by physic material, the terrain's splat
// map deciding on the terrain, and a bad table reported by file and field.
#include "packages/vehicle/ground_materials.h"

#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/graphics/terrain.h"
#include "tests/engine/temp_dir.h"

namespace dm::vehicle {
namespace {

using ::testing::HasSubstr;

// Loads the game's own table, asks it first by physic material alone and then at points on a woken
// terrain, where the position picks the entry.
TEST(GroundMaterials, TheGameTableMatchesMaterialsAndTheSplatMap) {
  // Assets::Root() below builds the table's path from this value, so it is set before the load.
  Assets::SetRoot(std::string(DM_SOURCE_DIR) + "/assets");
  GroundMaterials t;
  std::vector<std::string> errors;
  ASSERT_TRUE(t.Load(Assets::Root() + "/vehicles/ground.json", errors)) << errors.front();
  ASSERT_GE(t.frictions.size(), 3u);
  std::string e;
  const PhysicMaterialRef mud = PhysicMaterials::Load("physics/Mud", e);
  EXPECT_EQ(t.ForGround(mud.get(), nullptr, {}).name, "Mud");
  EXPECT_LT(t.ForGround(mud.get(), nullptr, {}).forwardStiffness, 0.6f);
  EXPECT_EQ(t.ForGround(nullptr, nullptr, {}).name, "Tarmac");  // nothing matches: the first

  Engine engine;
  // Created dormant so the maps and the size are in place before WakeHierarchy starts the terrain.
  GameObject& go = engine.world().CreateDormant("Terrain");
  Terrain& terrain = go.AddComponent<Terrain>();
  terrain.heightmap = "terrain/test_height.png";
  terrain.splatmap = "terrain/test_splat.png";
  terrain.size = {1024, 30, 1024};
  engine.world().WakeHierarchy(go);
  // The material is the same in these four calls and only the position changes, so four different
  // names show the splat map deciding.
  EXPECT_EQ(t.ForGround(t.terrainPhysicMaterial.get(), &terrain, {0, 0, 0}).name, "Tarmac");
  EXPECT_EQ(t.ForGround(t.terrainPhysicMaterial.get(), &terrain, {-40, 0, 0}).name, "Mud");
  EXPECT_EQ(t.ForGround(t.terrainPhysicMaterial.get(), &terrain, {15, 0, 0}).name, "Dirt");
  EXPECT_EQ(t.ForGround(t.terrainPhysicMaterial.get(), &terrain, {200, 0, 300}).name, "Grass");
}

TEST(GroundMaterials, ABadTableNamesFileAndField) {
  test::TempDir dir;
  // Two faults in one file: text where a number belongs, and a splat index of 5 when the table has
  // a single entry.
  dir.Write("ground.json", R"({"entries": [{"name": "Ice", "forwardStiffness": "slippery"}],
                                "terrainSplatMapIndex": [0, 5]})");
  GroundMaterials t;
  std::vector<std::string> errors;
  EXPECT_FALSE(t.Load(dir.File("ground.json"), errors));
  // ASSERT, since the next lines index both errors.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], HasSubstr("entries[0].forwardStiffness"));
  EXPECT_THAT(errors[1], HasSubstr("terrainSplatMapIndex"));
  // The entry stays in the table although Load returned false.
  EXPECT_EQ(t.frictions.front().forwardStiffness, 1.0f);  // the default stays
}

}  // namespace
}  // namespace dm::vehicle
