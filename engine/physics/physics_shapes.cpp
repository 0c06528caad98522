// Bullet shapes for each collider type, with the collider's centre and the
// object's scale applied.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"

namespace dm {
namespace {

// Builds a hull or a triangle mesh from the collider's mesh, with the scale baked into the
// vertices. The vertex and index arrays live in out because Bullet's triangle mesh points into
// them without copying; they must stay unchanged as long as the shape exists.
bool BuildMesh(MeshCollider& c, const glm::vec3& scale, bool forBody, ShapeEntry& out, std::string& error) {
  MeshRef mesh = c.SourceMesh();
  if (!mesh) {
    error =
        "MeshCollider on \"" + c.gameObject().Path() + "\": no mesh (field \"mesh\" empty and no MeshRenderer mesh)";
    return false;
  }
  const MeshData& data = mesh->data;
  if (data.positions.empty()) {
    error = "MeshCollider on \"" + c.gameObject().Path() + "\": mesh " + mesh->key + " has no vertex data";
    return false;
  }
  if (std::string bad = data.Validate(); !bad.empty()) {
    error = "MeshCollider on \"" + c.gameObject().Path() + "\": mesh " + mesh->key + ": " + bad;
    return false;
  }
  out.vertices.reserve(data.positions.size() * 3);
  for (const glm::vec3& p : data.positions) {
    out.vertices.push_back(p.x * scale.x);
    out.vertices.push_back(p.y * scale.y);
    out.vertices.push_back(p.z * scale.z);
  }
  // Bullet's triangle mesh shape is for static geometry only, so a solid collider on a body gets a
  // convex hull even when convex is off. A mesh without indices has no triangles to use and
  // becomes a hull as well.
  if (c.convex || forBody || data.indices.empty()) {
    auto hull = std::make_unique<btConvexHullShape>(out.vertices.data(), static_cast<int>(data.positions.size()),
                                                    static_cast<int>(3 * sizeof(float)));
    hull->optimizeConvexHull();
    out.shape = std::move(hull);
    return true;
  }
  // Copied into out's own array, whose elements must be ints to match the PHY_INTEGER format given
  // below. 36 indices make 12 triangles.
  out.indices.assign(data.indices.begin(), data.indices.end());
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(data.indices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(out.indices.data());
  part.m_triangleIndexStride = static_cast<int>(3 * sizeof(int));
  part.m_numVertices = static_cast<int>(data.positions.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(out.vertices.data());
  part.m_vertexStride = static_cast<int>(3 * sizeof(float));
  auto array = std::make_unique<btTriangleIndexVertexArray>();
  array->addIndexedMesh(part, PHY_INTEGER);
  out.shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
  // The shape keeps only a raw pointer to this array, so the entry has to own it.
  out.mesh = std::move(array);
  return true;
}

bool BuildTerrain(TerrainCollider& c, const glm::vec3& scale, ShapeEntry& out, std::string& error) {
  int columns = 0, rows = 0;
  float cell = 1.0f;
  if (!c.Grid(out.heights, columns, rows, cell, error)) return false;
  // The height range sets the shape's bounds and its offset. Heights from 10 to 30 at scale 1 give
  // an offset of 20, which puts each sample back at its own height.
  const auto [lo, hi] = std::minmax_element(out.heights.begin(), out.heights.end());
  const float minH = *lo, maxH = *hi;
  // Bullet reads the samples straight from out.heights, which therefore has to outlive the shape
  // and must not be resized.
  auto shape = std::make_unique<btHeightfieldTerrainShape>(columns, rows, out.heights.data(), 1.0f, minH, maxH, 1,
                                                           PHY_FLOAT, false);
  // The grid has a spacing of 1 before scaling, so the cell size goes into x and z. Heights are
  // already in metres and take the y scale alone.
  shape->setLocalScaling(btVector3(cell * scale.x, scale.y, cell * scale.z));
  // Bullet centres the grid on its bounding box: the middle of the height
  // range sits at the shape origin, so lift the shape by that much.
  out.offset = glm::vec3(0.0f, (minH + maxH) * 0.5f * scale.y, 0.0f);
  out.shape = std::move(shape);
  return true;
}

}  // namespace

// Picks the Bullet shape by the collider's real type and writes it to out, or returns false with
// the reason in error. Sizes use the absolute scale, as Bullet needs positive extents, while
// centres keep the sign: with x scale -2, a centre at x 1 moves to -2, on the mirrored side.
bool BuildShape(Collider& collider, const glm::vec3& scale, bool forBody, ShapeEntry& out, std::string& error) {
  const glm::vec3 s = glm::abs(scale);
  if (auto* box = dynamic_cast<BoxCollider*>(&collider)) {
    const glm::vec3 half = glm::abs(box->size) * s * 0.5f;
    out.shape = std::make_unique<btBoxShape>(ToBt(half));
    out.offset = box->center * scale;
    return true;
  }
  if (auto* sphere = dynamic_cast<SphereCollider*>(&collider)) {
    // A Bullet sphere cannot become an ellipsoid, so the largest axis wins: radius 0.5 with scale
    // (1, 2, 3) gives 1.5.
    const float r = std::fabs(sphere->radius) * std::max({s.x, s.y, s.z});
    out.shape = std::make_unique<btSphereShape>(r);
    out.offset = sphere->center * scale;
    return true;
  }
  if (auto* capsule = dynamic_cast<CapsuleCollider*>(&collider)) {
    const int axis = std::clamp(capsule->direction, 0, 2);
    const float along = s[axis];
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = std::fabs(capsule->radius) * across;
    // The collider's height includes both round caps, while Bullet wants only the straight part
    // between them. Height 2 and radius 0.5 leave 1; height 0.8 with the same radius would go
    // negative, so it is held at 0 and the capsule becomes a sphere.
    const float cylinder = std::max(0.0f, std::fabs(capsule->height) * along - 2.0f * r);
    if (axis == 0)
      out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 1)
      out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    else
      out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    out.offset = capsule->center * scale;
    return true;
  }
  if (auto* mesh = dynamic_cast<MeshCollider*>(&collider)) return BuildMesh(*mesh, s, forBody, out, error);
  if (auto* terrain = dynamic_cast<TerrainCollider*>(&collider)) {
    if (forBody) {
      error = "TerrainCollider on \"" + collider.gameObject().Path() + "\": a terrain cannot be part of a Rigidbody";
      return false;
    }
    return BuildTerrain(*terrain, s, out, error);
  }
  error = "unknown collider type " + std::string(collider.TypeName());
  return false;
}

}  // namespace dm
