// Terrain from image files: heights and splat weights at world positions,
// and a clear error for a missing picture.
#include "engine/graphics/terrain.h"

#include <gtest/gtest.h>

#include "engine/data/assets.h"
#include "engine/graphics/graphics_components.h"
#include "tests/engine/engine_fixture.h"

namespace dm::test {
namespace {

class TerrainTest : public EngineTest {
 protected:
  Terrain& Make(const std::string& heightmap) {
    Assets::SetRoot(std::string(DM_SOURCE_DIR) + "/assets");
    GameObject& go = world().CreateDormant("Terrain");
    go.transform().SetLocalPosition({0, 10, 0});
    Terrain& t = go.AddComponent<Terrain>();
    t.heightmap = heightmap;
    t.splatmap = "terrain/test_splat.png";
    t.size = {1024, 30, 1024};
    world().WakeHierarchy(go);
    return t;
  }
};

TEST_F(TerrainTest, HeightsAndGroundLayersAtWorldPositions) {
  Terrain& t = Make("terrain/test_height.png");
  ASSERT_TRUE(t.loaded()) << t.loadError();
  EXPECT_EQ(t.Columns(), 513);
  EXPECT_FLOAT_EQ(t.CellSize(), 2.0f);
  // The flat middle is 12% of 30 m above the object.
  EXPECT_NEAR(t.SampleHeight({0, 0, 0}), 10.0f + 3.6f, 0.01f);
  EXPECT_NEAR(t.SampleNormal({0, 0, 0}).y, 1.0f, 1e-3f);
  // To the east the ground climbs: a 15% grade between 40 m and 80 m.
  const float rise = t.SampleHeight({70, 0, 0}) - t.SampleHeight({50, 0, 0});
  EXPECT_NEAR(rise / 20.0f, 0.15f, 0.02f);
  struct Case {
    glm::vec3 at;
    int layer;  // 0 tarmac, 1 grass, 2 dirt, 3 mud
  };
  for (const Case& c :
       {Case{{0, 0, 0}, 0}, Case{{-40, 0, 0}, 3}, Case{{15, 0, 0}, 2}, Case{{0, 0, 0}, 0}, Case{{90, 0, 300}, 1}}) {
    const glm::vec4 w = t.SplatWeights(c.at);
    EXPECT_NEAR(w.x + w.y + w.z + w.w, 1.0f, 1e-4f);
    EXPECT_GT(w[c.layer], 0.9f) << "at " << c.at.x << ", " << c.at.z;
  }
  // Outside the terrain: the object's height, and the first layer.
  EXPECT_FLOAT_EQ(t.SampleHeight({600, 0, 0}), 10.0f);
  EXPECT_EQ(t.AlphamapWidth(), 513);
  EXPECT_EQ(t.AlphamapLayers(), 4);
  // It draws itself as a mesh with its splat material.
  ASSERT_NE(t.gameObject().GetComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(t.gameObject().GetComponent<MeshRenderer>()->material->splatTexture, "terrain/test_splat.png");
}

TEST_F(TerrainTest, AMissingHeightMapIsReportedAndLeavesAFlatTerrain) {
  Log::SetQuiet(true);
  Terrain& t = Make("terrain/nowhere.png");
  Log::SetQuiet(false);
  EXPECT_FALSE(t.loaded());
  EXPECT_NE(t.loadError().find("nowhere.png"), std::string::npos);
  EXPECT_FLOAT_EQ(t.SampleHeight({0, 0, 0}), 10.0f);
}

}  // namespace
}  // namespace dm::test
