#pragma once
// CPU side of drawing one pass: culls items against a frustum, groups the survivors by
// (material, mesh) and lays out one instance record per item, so each group becomes one
// instanced draw. No GL here, so it is benchmarked and tested on its own.
//
// Tables are indexed by handle id (id 0 is unused): `meshes[id]` bounds a mesh,
// `materials[id]` tells whether a material is transparent or casts shadows. Items naming a
// handle outside the tables are skipped and counted as invalid.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/frame.h"
#include "engine/render/frustum.h"

namespace dm {

struct MeshCullInfo {
  glm::vec3 centre{0.0f};  // local bounding sphere
  float radius = 0.0f;
  std::uint32_t triangles = 0;
  bool alive = false;
};

struct MaterialPassInfo {
  bool transparent = false;
  bool castShadows = true;
  bool alive = false;
};

struct InstanceData {
  glm::mat4 model;
  glm::vec3 normal0, normal1, normal2;  // columns of the inverse-transpose of the upper 3x3
};
static_assert(sizeof(InstanceData) == 25 * sizeof(float));

struct Batch {
  MeshHandle mesh;
  MaterialHandle material;
  std::uint32_t firstInstance = 0;
  std::uint32_t instanceCount = 0;
  bool transparent = false;
  bool mirrored = false;  // negative-determinant model matrices: front faces wind clockwise
};

struct BatchStats {
  std::uint32_t visible = 0;
  std::uint32_t culled = 0;
  std::uint32_t invalid = 0;
  std::uint64_t triangles = 0;
};

enum class PassKind { Camera, ShadowCasters };

class DrawBatcher {
 public:
  // Rebuilds batches and instances for one pass. Opaque batches come first, sorted by material
  // then mesh (mirrored items, e.g. a wheel scaled by -1 on x, in batches of their own since
  // they need the opposite front-face winding); transparent items follow one batch each, far
  // to near from `eye`.
  void Build(std::span<const DrawItem> items, std::span<const MeshCullInfo> meshes,
             std::span<const MaterialPassInfo> materials, const Frustum& frustum, std::uint32_t layerMask,
             PassKind kind, glm::vec3 eye);

  const std::vector<Batch>& Batches() const { return batches_; }
  const std::vector<InstanceData>& Instances() const { return instances_; }
  const BatchStats& Stats() const { return stats_; }

 private:
  struct Key {
    std::uint64_t sort;
    std::uint32_t item;
  };
  std::vector<Key> keys_;
  std::vector<Batch> batches_;
  std::vector<InstanceData> instances_;
  BatchStats stats_;
};

}  // namespace dm
