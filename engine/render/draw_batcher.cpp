/*
 * Turns a list of draw items into sorted batches of instances for one pass. Build first filters
 * the items and gives each survivor a 64-bit sort key, then sorts the keys, then walks them in
 * order, opening a batch whenever the state changes. The results stay in the batcher until the
 * next Build, which clears them but can reuse their memory.
 */
#include "engine/render/draw_batcher.h"

#include <algorithm>
#include <bit>

namespace dm {

namespace {
// Float distance as sortable bits (non-negative floats sort like their bit patterns).
std::uint32_t DistanceKey(float d) { return std::bit_cast<std::uint32_t>(std::max(d, 0.0f)); }
}  // namespace

void DrawBatcher::Build(std::span<const DrawItem> items, std::span<const MeshCullInfo> meshes,
                        std::span<const MaterialPassInfo> materials, const Frustum& frustum, std::uint32_t layerMask,
                        PassKind kind, glm::vec3 eye) {
  keys_.clear();
  batches_.clear();
  instances_.clear();
  stats_ = {};
  for (std::uint32_t i = 0; i < items.size(); ++i) {
    const DrawItem& it = items[i];
    if (it.mesh.id == 0 || it.mesh.id >= meshes.size() || !meshes[it.mesh.id].alive || it.material.id == 0 ||
        it.material.id >= materials.size() || !materials[it.material.id].alive) {
      ++stats_.invalid;
      continue;
    }
    // Items on other layers are left out of the statistics, unlike invalid and culled ones.
    if ((it.layers & layerMask) == 0) continue;
    const MaterialPassInfo& mat = materials[it.material.id];
    if (kind == PassKind::ShadowCasters && (!it.castShadows || !mat.castShadows || mat.transparent)) continue;
    const MeshCullInfo& mesh = meshes[it.mesh.id];
    const Sphere s = TransformSphere(it.model, mesh.centre, mesh.radius);
    if (!frustum.IntersectsSphere(s.centre, s.radius)) {
      ++stats_.culled;
      continue;
    }
    ++stats_.visible;
    stats_.triangles += mesh.triangles;
    // Key layout: bit 63 transparent, bit 62 mirrored, then material and mesh (opaque) or the
    // inverted distance (transparent, so far sorts first).
    const std::uint64_t mirrored = glm::determinant(glm::mat3(it.model)) < 0.0f ? 1ull << 62 : 0ull;
    std::uint64_t key;
    if (mat.transparent) {
      const glm::vec3 d = s.centre - eye;
      // The squared distance orders like the distance and needs no root. Inverting its bits
      // reverses the order: 25 gives 0xBE37FFFF, which sorts before 0xBF7FFFFF for 4.
      key = (1ull << 63) | mirrored | (static_cast<std::uint64_t>(~DistanceKey(glm::dot(d, d))) << 8);
    } else {
      // The mask keeps the material id within bits 32 to 61, clear of the two flags. Material 2
      // with mesh 7 gives 0x0000000200000007.
      key = mirrored | (static_cast<std::uint64_t>(it.material.id & 0x3FFFFFFFu) << 32) | it.mesh.id;
    }
    keys_.push_back({key, i});
  }
  // std::sort is not stable, so ties fall back to the item index and equal keys keep their input
  // order from frame to frame.
  std::sort(keys_.begin(), keys_.end(),
            [](const Key& a, const Key& b) { return a.sort != b.sort ? a.sort < b.sort : a.item < b.item; });

  instances_.reserve(keys_.size());
  for (const Key& k : keys_) {
    const DrawItem& it = items[k.item];
    const bool transparent = (k.sort >> 63) != 0;
    const bool mirrored = ((k.sort >> 62) & 1u) != 0;
    if (transparent || batches_.empty() || batches_.back().transparent || batches_.back().mirrored != mirrored ||
        batches_.back().mesh != it.mesh || batches_.back().material != it.material) {
      // firstInstance is the count of records so far; as records are appended in key order, each
      // batch covers one unbroken range.
      batches_.push_back(
          {it.mesh, it.material, static_cast<std::uint32_t>(instances_.size()), 0, transparent, mirrored});
    }
    ++batches_.back().instanceCount;
    InstanceData inst;
    inst.model = it.model;
    if (kind == PassKind::Camera) {
      // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
      // Only the camera pass pays for it.
      const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(it.model)));
      inst.normal0 = n[0];
      inst.normal1 = n[1];
      inst.normal2 = n[2];
    } else {
      inst.normal0 = inst.normal1 = inst.normal2 = glm::vec3(0.0f);
    }
    instances_.push_back(inst);
  }
}

}  // namespace dm
