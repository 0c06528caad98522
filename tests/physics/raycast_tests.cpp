// Ray casts (colliders, materials, triggers, layer masks, compound children)
// and physic materials read from asset files.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/data/assets.h"
#include "engine/graphics/graphics_components.h"
#include "tests/physics/physics_fixture.h"

namespace dm::test {
namespace {

// The rays are cast without a single physics step, so objects made or changed in a test must be
// visible to queries straight away.
class RaycastTest : public PhysicsTest {
 protected:
  // Along the ray at x = z = 0 the tops are the trigger zone at y = 4, the crate at 1.5 and the
  // ground at 0. The crate is on layer 8 so that a mask can leave it out.
  void SetUp() override {
    mud = std::make_shared<PhysicMaterial>();
    mud->dynamicFriction = 0.3f;
    ground = &Ground();
    ground->GetComponent<BoxCollider>()->material = mud;
    GameObject& crate = Make("Crate", {0.0f, 1.0f, 0.0f});
    crateCollider = &Box(crate, glm::vec3(1.0f));
    crate.SetLayer(8);
    GameObject& zone = Make("Zone", {0.0f, 3.0f, 0.0f});
    zoneCollider = &Box(zone, glm::vec3(2.0f));
    zoneCollider->isTrigger = true;
  }
  bool Down(RaycastHit& hit, int mask = Physics::kDefaultRaycastLayers, bool triggers = false) {
    // The direction has a length of 2 on purpose: the reach and the reported distance must still
    // be in metres, not in multiples of the direction.
    return Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, 50.0f, hit, mask, triggers);
  }
  PhysicMaterialRef mud;
  GameObject* ground = nullptr;
  BoxCollider* crateCollider = nullptr;
  BoxCollider* zoneCollider = nullptr;
};

TEST_F(RaycastTest, HitsTheNearestSolidColliderAndSkipsTriggers) {
  RaycastHit hit;
  ASSERT_TRUE(Down(hit));
  EXPECT_EQ(hit.collider, crateCollider);
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
  // From y = 10 down to the crate's top is 10 - 1.5 = 8.5. The zone's top is nearer but is passed
  // through, as triggers are off by default.
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
  EXPECT_GT(hit.normal.y, 0.99f);
  EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(RaycastTest, HitsTriggersWhenAsked) {
  RaycastHit hit;
  ASSERT_TRUE(Down(hit, Physics::kDefaultRaycastLayers, true));
  EXPECT_EQ(hit.collider, zoneCollider);
  EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
}

TEST_F(RaycastTest, LayerMaskLeavesOutLayersAndTheHitCarriesItsMaterial) {
  RaycastHit hit;
  // All layers but 8 are in the mask, so the ray goes through the crate to the ground.
  ASSERT_TRUE(Down(hit, ~(1 << 8)));
  EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.collider->material, mud) << "the same material object, for tables keyed by it";
  EXPECT_FALSE(Down(hit, 1 << 5)) << "nothing on layer 5";
  EXPECT_FALSE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 50.0f, hit)) << "nothing above";
  // A reach of 5 m ends at y = 5, above everything in the scene.
  EXPECT_FALSE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 5.0f, hit)) << "out of reach";
}

TEST_F(RaycastTest, FindsTheChildColliderOfABodyAndTheBody) {
  GameObject& truck = Make("Truck", {20.0f, 1.0f, 0.0f});
  Rigidbody& rb = Body(truck, 500.0f);
  rb.useGravity = false;
  // The colliders are on children added after the body was made, and they still have to become
  // part of it. A hit names the child's collider but the truck's body.
  GameObject& cab = Make("Cab", {20.0f, 2.0f, -2.0f}, &truck.transform());
  BoxCollider& cabBox = Box(cab, glm::vec3(1.0f));
  GameObject& bed = Make("Bed", {20.0f, 1.0f, 2.0f}, &truck.transform());
  BoxCollider& bedBox = Box(bed, glm::vec3(1.0f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({20.0f, 10.0f, 2.0f}, {0.0f, -1.0f, 0.0f}, 50.0f, hit));
  EXPECT_EQ(hit.collider, &bedBox);
  EXPECT_EQ(hit.rigidbody, &rb);
  ASSERT_TRUE(Physics::Raycast({20.0f, 10.0f, -2.0f}, {0.0f, -1.0f, 0.0f}, 50.0f, hit));
  EXPECT_EQ(hit.collider, &cabBox);
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
}

TEST_F(RaycastTest, HitsATerrainWhereItsHeightsAre) {
  GameObject& hill = Make("Hill", {100.0f, 0.0f, 0.0f});
  auto& terrain = hill.AddComponent<TerrainCollider>();
  // 3 x 3 samples, 10 m apart, centred on the object: a 4 m peak in the middle.
  terrain.heights = {1, 1, 1, 1, 4, 1, 1, 1, 1};
  // Only the columns are given; nine heights over three columns make three rows. The samples lie
  // at x = 90, 100 and 110, and the heights are the same along both axes, so the result doesn't
  // depend on the row order.
  terrain.columns = 3;
  terrain.cellSize = 10.0f;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({100.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 50.0f, hit));
  EXPECT_EQ(hit.collider, &terrain);
  EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
  // Between the samples the height is interpolated: 4 + (1 - 4) * 0.9 = 1.3.
  ASSERT_TRUE(Physics::Raycast({109.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 50.0f, hit));
  EXPECT_NEAR(hit.point.y, 1.3f, 1e-3f) << "9 m out of 10 towards the +x edge";
}

TEST_F(RaycastTest, MeshCollidersUseTheRendererMeshAsTrianglesOrAsAHull) {
  std::string error;
  MeshRef box = GraphicsAssets::Mesh(nlohmann::json::parse(R"({"box": [2, 2, 2]})"), error);
  ASSERT_TRUE(box) << error;
  GameObject& rock = Make("Rock", {-20.0f, 1.0f, 0.0f});
  rock.AddComponent<MeshRenderer>().mesh = box;
  // This collider has no mesh of its own and takes the renderer's; the barrel below has no
  // renderer and is given the mesh directly. Both boxes reach 1 m above their centre at y = 1, so
  // the top is at 2.
  auto& rockMesh = rock.AddComponent<MeshCollider>();
  GameObject& barrel = Make("Barrel", {-30.0f, 1.0f, 0.0f});
  auto& barrelMesh = barrel.AddComponent<MeshCollider>();
  barrelMesh.mesh = box;
  Body(barrel, 50.0f).useGravity = false;  // on a body: always its convex hull
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-20.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 50.0f, hit));
  EXPECT_EQ(hit.collider, &rockMesh);
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({-30.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 50.0f, hit));
  EXPECT_EQ(hit.collider, &barrelMesh);
  EXPECT_NEAR(hit.point.y, 2.0f, 0.05f) << "a hull keeps a small margin";
}

class MaterialFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("dm_physics_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "physics");
    // The asset root is shared by the whole process, so the old one is saved before it is replaced
    // and put back in TearDown.
    oldRoot = Assets::Root();
    Assets::SetRoot(dir.string());
    // Materials are kept by name once loaded. Clearing them here and in TearDown stops a material
    // from one folder being handed out for the same name in another.
    PhysicMaterials::Clear();
  }
  void TearDown() override {
    Assets::SetRoot(oldRoot);
    PhysicMaterials::Clear();
    std::filesystem::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a test
  // loads it. The name may include the physics subfolder, which SetUp has created.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".physicmaterial")) << text; }
  std::filesystem::path dir;
  std::string oldRoot;
};

// Set takes a resolver for references to scene objects; materials are found by asset name, so this
// one finds nothing.
struct NoObjects : RefResolver {
  GameObject* Resolve(const std::string&) const override { return nullptr; }
};

TEST_F(MaterialFileTest, ByNameIsOneSharedObject) {
  Write("physics/Mud", R"({"dynamicFriction": 0.35, "staticFriction": 0.5, "bounciness": 0.1})");
  PhysicMaterialRef a, b;
  // Set returns an error text, and an empty one means success.
  EXPECT_EQ(FieldTraits<PhysicMaterialRef>::Set(a, "physics/Mud", NoObjects{}), "");
  EXPECT_EQ(FieldTraits<PhysicMaterialRef>::Set(b, "physics/Mud", NoObjects{}), "");
  ASSERT_NE(a, nullptr);
  // This compares pointers, not contents: the second Set must return the object the first one
  // loaded.
  EXPECT_EQ(a, b);
  EXPECT_FLOAT_EQ(a->dynamicFriction, 0.35f);
  EXPECT_FLOAT_EQ(a->staticFriction, 0.5f);
  EXPECT_FLOAT_EQ(a->bounciness, 0.1f);
  EXPECT_EQ(FieldTraits<PhysicMaterialRef>::Get(a), "physics/Mud");
}

TEST_F(MaterialFileTest, BadFieldNamesFileAndFieldAndKeepsTheOldValue) {
  Write("physics/Ice", R"({"dynamicFriction": "slippery"})");
  // The field starts with a material of its own, so the check further down can tell that a failed
  // load left it untouched.
  auto keep = std::make_shared<PhysicMaterial>();
  PhysicMaterialRef v = keep;
  const std::string error = FieldTraits<PhysicMaterialRef>::Set(v, "physics/Ice", NoObjects{});
  EXPECT_NE(error.find("physics/Ice.physicmaterial"), std::string::npos) << error;
  EXPECT_NE(error.find("dynamicFriction"), std::string::npos) << error;
  EXPECT_EQ(v, keep);
  // A file that doesn't exist is reported through the returned text as well, with the asset's name
  // in it.
  EXPECT_NE(FieldTraits<PhysicMaterialRef>::Set(v, "physics/Missing", NoObjects{}).find("Missing"), std::string::npos);
}

}  // namespace
}  // namespace dm::test
