/*
 * Checks a mesh's parallel arrays against each other, measures its extent and merges meshes.
 * ComputeRadius takes its centre from the box that ComputeBounds returns, so that call comes
 * first. Append relies on the one normal per position that Validate checks for.
 */
#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>

namespace dm {

std::string MeshData::Validate() const {
  const std::size_t n = positions.size();
  if (n == 0) return "positions: mesh has no vertices";
  if (normals.size() != n)
    return "normals: " + std::to_string(normals.size()) + " entries for " + std::to_string(n) + " vertices";
  if (!uvs.empty() && uvs.size() != n)
    return "uvs: " + std::to_string(uvs.size()) + " entries for " + std::to_string(n) + " vertices";
  if (!colours.empty() && colours.size() != n)
    return "colours: " + std::to_string(colours.size()) + " entries for " + std::to_string(n) + " vertices";
  // Zero is a multiple of 3, so an empty list needs its own test.
  if (indices.empty() || indices.size() % 3 != 0)
    return "indices: " + std::to_string(indices.size()) + " is not a whole number of triangles";
  for (std::size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= n)
      return "indices[" + std::to_string(i) + "]: " + std::to_string(indices[i]) + " is out of range (" +
             std::to_string(n) + " vertices)";
  return {};
}

Bounds MeshData::ComputeBounds() const {
  Bounds b;
  if (positions.empty()) return b;
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  b.min = b.max = positions[0];
  for (const glm::vec3& p : positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

// Compares squared distances and takes one root at the end. Vertices at plus and minus 1 on each
// axis give 1, where the box's half diagonal is about 1.73.
float MeshData::ComputeRadius(const Bounds& bounds) const {
  const glm::vec3 c = bounds.Centre();
  float r2 = 0.0f;
  for (const glm::vec3& p : positions) {
    glm::vec3 d = p - c;
    r2 = std::max(r2, glm::dot(d, d));
  }
  return std::sqrt(r2);
}

void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
  // Taken before any push: with 24 vertices already here, the other mesh's index 0 becomes 24.
  const auto base = static_cast<std::uint32_t>(positions.size());
  const bool wantColours = !colours.empty() || !other.colours.empty();
  if (wantColours && colours.size() < positions.size()) colours.resize(positions.size(), glm::vec4(1.0f));
  if (uvs.size() < positions.size()) uvs.resize(positions.size(), glm::vec2(0.0f));
  // The inverse transpose keeps normals perpendicular under uneven scaling; the 3x3 part must be
  // invertible.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (std::size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
    normals.push_back(glm::normalize(normalMatrix * other.normals[i]));
    uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0.0f));
    if (wantColours) colours.push_back(i < other.colours.size() ? other.colours[i] : glm::vec4(1.0f));
  }
  for (std::uint32_t idx : other.indices) indices.push_back(base + idx);
}

}  // namespace dm
