// Frustum maths against a known camera, and the batcher that culls and groups draw items.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/draw_batcher.h"
#include "engine/render/frustum.h"

namespace dm {
namespace {

// 90 degree square view from the origin down -z, near 1, far 100: at depth d the view is
// d wide on each side of the axis.
Frustum TestFrustum() { return Frustum(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f)); }

// The name is printed when a row fails, as all rows share one test.
struct SphereCase {
  const char* name;
  glm::vec3 centre;
  float radius;
  bool visible;
};

TEST(Frustum, SpheresTable) {
  // The near and far rows follow from the depth the sphere reaches. At z -0.5 a radius of 1 gets
  // to -1.5, past the near plane at -1, but 0.4 only gets to -0.9. The side planes lean at 45
  // degrees, so a distance along an axis is divided by sqrt(2): y 13 at depth 10 is 3 / 1.41 =
  // 2.12 outside, just more than the radius of 2.
  const SphereCase cases[] = {
      {"ahead", {0, 0, -10}, 1, true},
      {"behind", {0, 0, 10}, 1, false},
      {"straddles the near plane", {0, 0, -0.5f}, 1, true},
      {"just behind the near plane", {0, 0, -0.5f}, 0.4f, false},
      {"beyond far", {0, 0, -102}, 1, false},
      {"touches far", {0, 0, -100.5f}, 1, true},
      {"left, outside", {-12, 0, -10}, 1, false},     // 2/sqrt(2) = 1.41 outside the plane
      {"left, overlapping", {-11, 0, -10}, 1, true},  // 0.71 outside, radius 1
      {"above, outside", {0, 13, -10}, 2, false},
      {"below, overlapping", {0, -11, -10}, 2, true},
      {"huge, around the camera", {0, 0, 0}, 500, true},
  };
  const Frustum f = TestFrustum();
  for (const SphereCase& c : cases) EXPECT_EQ(f.IntersectsSphere(c.centre, c.radius), c.visible) << c.name;
}

struct BoxCase {
  const char* name;
  glm::vec3 min, max;
  bool visible;
};

TEST(Frustum, BoxesTable) {
  // The row that spans the view has all eight corners outside the frustum and still crosses it, so
  // testing corners alone would wrongly cull it. For the boxes on the right, the view reaches x 11
  // at their far face of depth 11: one starting at 12 misses it, one starting at 10.5 does not.
  const BoxCase cases[] = {
      {"ahead", {-1, -1, -11}, {1, 1, -9}, true},
      {"behind", {-1, -1, 2}, {1, 1, 4}, false},
      {"spans the whole view", {-500, -1, -50}, {500, 1, -40}, true},
      {"right, outside", {12, -1, -11}, {14, 1, -9}, false},
      {"right, corner inside", {10.5f, -1, -11}, {14, 1, -9}, true},
      {"past far", {-1, -1, -150}, {1, 1, -101}, false},
  };
  const Frustum f = TestFrustum();
  for (const BoxCase& c : cases) EXPECT_EQ(f.IntersectsBox(c.min, c.max), c.visible) << c.name;
}

TEST(Frustum, PlanesFollowTheViewMatrix) {
  // The same frustum after turning the camera 180 degrees: what was behind is now ahead.
  const glm::mat4 view = glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), glm::vec3(0, 1, 0));
  // Building from projection * view puts the planes in world space, so points can be tested
  // without moving them into view space first.
  const Frustum f(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f) * view);
  EXPECT_TRUE(f.IntersectsSphere({0, 0, 10}, 1));
  EXPECT_FALSE(f.IntersectsSphere({0, 0, -10}, 1));
}

TEST(CameraProjection, WorldToScreenAndScreenRayAgree) {
  CameraView cam;
  // SetWorld takes the camera's placement in the world, while lookAt returns the world-to-view
  // matrix, hence the inverse.
  cam.SetWorld(glm::inverse(glm::lookAt(glm::vec3(3, 4, 10), glm::vec3(0, 1, 0), glm::vec3(0, 1, 0))));
  cam.viewport = {0.5f, 0.0f, 0.5f, 1.0f};  // right half of an 800x400 target
  // The point looked at lands in the middle of the viewport: 400 + 200 across and 200 down. The z
  // result is the depth along the view direction in world units, here sqrt(118) = 10.86.
  const glm::vec3 centre = cam.WorldToScreen({0, 1, 0}, 800, 400);
  EXPECT_NEAR(centre.x, 600.0f, 1e-2f);  // middle of the right half
  EXPECT_NEAR(centre.y, 200.0f, 1e-2f);
  EXPECT_NEAR(centre.z, glm::length(glm::vec3(3, 3, 10)), 1e-3f);
  // This point is the camera position plus (3, 3, 10), the exact opposite of the view direction.
  // Its depth is negative, which is how a caller can tell that its x and y are not usable as a
  // screen position.
  const glm::vec3 behind = cam.WorldToScreen({6, 7, 20}, 800, 400);
  EXPECT_LT(behind.z, 0.0f);
  // The ray through a point's pixel passes through the point.
  const glm::vec3 p(-1.5f, 0.2f, 2.0f);
  const glm::vec3 s = cam.WorldToScreen(p, 800, 400);
  glm::vec3 origin, dir;
  cam.ScreenRay({s.x, s.y}, 800, 400, &origin, &dir);
  const glm::vec3 toPoint = p - origin;
  // The cross product divided by the length is the sine of the angle between the ray and the way
  // to the point, so the check does not depend on how far away the point is.
  EXPECT_NEAR(glm::length(glm::cross(dir, toPoint)) / glm::length(toPoint), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(dir), 1.0f, 1e-5f);
}

TEST(TransformSphere, ScalesByTheLargestAxisAndMoves) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0));
  // The scale is multiplied on the right and so applies first: (0, 1, 0) becomes (0, 3, 0) and
  // then moves to (5, 3, 0). The radius takes the largest factor, 0.5 * 3, so the sphere still
  // encloses the stretched shape.
  m = glm::scale(m, glm::vec3(1, 3, 2));
  const Sphere s = TransformSphere(m, {0, 1, 0}, 0.5f);
  EXPECT_NEAR(s.radius, 1.5f, 1e-6f);
  EXPECT_NEAR(s.centre.x, 5.0f, 1e-6f);
  EXPECT_NEAR(s.centre.y, 3.0f, 1e-6f);
}

class BatcherTest : public ::testing::Test {
 protected:
  // Mesh 1: unit sphere, 12 triangles; mesh 2: 100 triangles. Material 1, 2 opaque, 3 transparent,
  // 4 casts no shadows.
  std::vector<MeshCullInfo> meshes{{}, {{0, 0, 0}, 1.0f, 12, true}, {{0, 0, 0}, 1.0f, 100, true}};
  // A handle's id is the index into these tables. Entry 0 is left at its defaults and stands for
  // the null handle. The flags are transparent, casts shadows and alive.
  std::vector<MaterialPassInfo> materials{
      {}, {false, true, true}, {false, true, true}, {true, true, true}, {false, false, true}};
  Frustum frustum = TestFrustum();
  DrawBatcher batcher;

  // The model matrix is a pure translation, so the tests can read an instance's position back from
  // column 3 and tell which item it came from.
  static DrawItem Item(std::uint32_t mesh, std::uint32_t material, glm::vec3 at) {
    DrawItem it;
    it.mesh = MeshHandle{mesh};
    it.material = MaterialHandle{material};
    it.model = glm::translate(glm::mat4(1.0f), at);
    return it;
  }
  // The default mask lets every layer through. The last argument is the camera position, which
  // matches the frustum's view from the origin.
  void Build(const std::vector<DrawItem>& items, PassKind kind = PassKind::Camera, std::uint32_t mask = ~0u) {
    batcher.Build(items, meshes, materials, frustum, mask, kind, glm::vec3(0.0f));
  }
};

TEST_F(BatcherTest, ItemsSharingMeshAndMaterialBecomeOneInstancedBatch) {
  std::vector<DrawItem> items;
  // Each group gets an x of its own, 0, 1 or -1, as a label that survives batching. All the
  // positions lie inside the frustum.
  for (int i = 0; i < 50; ++i) items.push_back(Item(1, 1, {0, 0, -5.0f - static_cast<float>(i)}));
  for (int i = 0; i < 20; ++i) items.push_back(Item(2, 2, {1, 0, -5.0f - static_cast<float>(i)}));
  for (int i = 0; i < 5; ++i) items.push_back(Item(1, 2, {-1, 0, -5.0f - static_cast<float>(i)}));
  // Index 60 is in the second group, so this puts a mesh 2 item among the mesh 1 items. Batches
  // must come from the mesh and material, not from neighbours in the list.
  std::swap(items[3], items[60]);  // interleaved submission order must not split batches
  Build(items);
  ASSERT_EQ(batcher.Batches().size(), 3u);
  std::uint32_t total = 0;
  for (const Batch& b : batcher.Batches()) {
    total += b.instanceCount;
    // Every instance of the batch carries an item of that mesh and material.
    for (std::uint32_t k = 0; k < b.instanceCount; ++k) {
      const glm::vec3 p(batcher.Instances()[b.firstInstance + k].model[3]);
      // The label is worked out from the batch's own mesh and material. An instance filed under
      // the wrong batch or a wrong first instance shows up as a different x.
      const float expectedX = b.mesh.id == 2 ? 1.0f : (b.material.id == 2 ? -1.0f : 0.0f);
      EXPECT_EQ(p.x, expectedX);
    }
  }
  EXPECT_EQ(total, 75u);
  EXPECT_EQ(batcher.Stats().visible, 75u);
  // The sum is 600 + 2000 + 60 = 2660 triangles, counted per instance and not per batch.
  EXPECT_EQ(batcher.Stats().triangles, 50u * 12 + 20u * 100 + 5u * 12);
}

TEST_F(BatcherTest, CullsOutsideTheFrustumAndCountsIt) {
  // Only the first item is in view. The others are behind the camera, far to the side (x 50 where
  // the view is 10 wide) and beyond the far plane at 100.
  Build({Item(1, 1, {0, 0, -10}), Item(1, 1, {0, 0, 10}), Item(1, 1, {50, 0, -10}), Item(1, 1, {0, 0, -200})});
  EXPECT_EQ(batcher.Stats().visible, 1u);
  EXPECT_EQ(batcher.Stats().culled, 3u);
  ASSERT_EQ(batcher.Batches().size(), 1u);
  EXPECT_EQ(batcher.Batches()[0].instanceCount, 1u);
}

TEST_F(BatcherTest, UnknownHandlesAreSkippedAndCounted) {
  materials[2].alive = false;  // destroyed
  // In order: the null mesh, a mesh id past the table, a material id past the table and a material
  // no longer alive. None of them may be counted as culled or stop the valid last item from being
  // drawn.
  Build({Item(0, 1, {0, 0, -5}), Item(9, 1, {0, 0, -5}), Item(1, 7, {0, 0, -5}), Item(1, 2, {0, 0, -5}),
         Item(1, 1, {0, 0, -5})});
  EXPECT_EQ(batcher.Stats().invalid, 4u);
  EXPECT_EQ(batcher.Stats().visible, 1u);
}

TEST_F(BatcherTest, TransparentItemsDrawLastFarToNearOneEach) {
  // The three transparent items share mesh and material but must not be merged, because blending
  // is only right when the farther surface is drawn first. They are submitted out of order to show
  // that the batcher sorts them.
  Build({Item(1, 3, {0, 0, -5}), Item(1, 1, {0, 0, -6}), Item(1, 3, {0, 0, -20}), Item(1, 3, {0, 0, -10})});
  const auto& b = batcher.Batches();
  ASSERT_EQ(b.size(), 4u);
  EXPECT_FALSE(b[0].transparent);
  std::vector<float> depths;
  for (std::size_t i = 1; i < b.size(); ++i) {
    EXPECT_TRUE(b[i].transparent);
    EXPECT_EQ(b[i].instanceCount, 1u);
    depths.push_back(batcher.Instances()[b[i].firstInstance].model[3].z);
  }
  EXPECT_EQ(depths, (std::vector<float>{-20, -10, -5}));
}

TEST_F(BatcherTest, ShadowPassKeepsOnlyCasters) {
  // Each of the other three is dropped for a different reason: item 1 is transparent, even though
  // its material has the shadow flag set; item 2 has a material that casts none; item 3 is
  // switched off itself below.
  std::vector<DrawItem> items = {Item(1, 1, {0, 0, -5}), Item(1, 3, {0, 0, -5}), Item(1, 4, {0, 0, -5}),
                                 Item(1, 1, {0, 0, -6})};
  items[3].castShadows = false;
  Build(items, PassKind::ShadowCasters);
  EXPECT_EQ(batcher.Stats().visible, 1u);
}

TEST_F(BatcherTest, LayerMaskFiltersItems) {
  std::vector<DrawItem> items = {Item(1, 1, {0, 0, -5}), Item(1, 1, {0, 0, -6})};
  // Layers are bits, and an item is kept when it shares one with the mask. The first item's
  // default layers do not include bit 4, so only the one at z -6 remains.
  items[1].layers = 4u;
  Build(items, PassKind::Camera, 4u);
  EXPECT_EQ(batcher.Stats().visible, 1u);
  EXPECT_EQ(batcher.Instances()[0].model[3].z, -6.0f);
}

TEST_F(BatcherTest, MirroredItemsGetTheirOwnBatch) {
  std::vector<DrawItem> items = {Item(1, 1, {-1, 0, -5}), Item(1, 1, {1, 0, -5}), Item(1, 1, {0, 1, -5})};
  // A negative scale on one axis reverses the winding of the triangles, so these items need the
  // opposite front face and cannot share a draw with the others. The scale applies before the
  // translation, so the item stays at x 1.
  items[1].model = glm::scale(items[1].model, glm::vec3(-1, 1, 1));  // the wheel on the other side
  Build(items);
  ASSERT_EQ(batcher.Batches().size(), 2u);
  EXPECT_FALSE(batcher.Batches()[0].mirrored);
  EXPECT_EQ(batcher.Batches()[0].instanceCount, 2u);
  EXPECT_TRUE(batcher.Batches()[1].mirrored);
  EXPECT_EQ(batcher.Instances()[batcher.Batches()[1].firstInstance].model[3].x, 1.0f);
}

TEST_F(BatcherTest, NormalMatrixUndoesNonUniformScale) {
  DrawItem it = Item(1, 1, {0, 0, -5});
  // Normals need the inverse transpose of the model matrix, here a scale of (1/4, 1, 1). The 45
  // degree normal becomes (0.25, 1, 0) before normalising, an x of about 0.243; using the model
  // matrix itself would tip it towards x.
  it.model = glm::scale(it.model, glm::vec3(4, 1, 1));
  Build({it});
  const InstanceData& inst = batcher.Instances()[0];
  const glm::mat3 n(inst.normal0, inst.normal1, inst.normal2);
  // A 45-degree normal in the xy plane leans towards y once x is stretched.
  const glm::vec3 out = glm::normalize(n * glm::normalize(glm::vec3(1, 1, 0)));
  EXPECT_NEAR(out.x, glm::normalize(glm::vec3(0.25f, 1, 0)).x, 1e-5f);
}

}  // namespace
}  // namespace dm
