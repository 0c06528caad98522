#pragma once
// CPU-side mesh: what primitive generators and the model loader produce and what the renderer
// uploads. Positions, normals and uvs are per vertex; colours are optional (empty = white) and
// multiply the material colour, so one mesh can carry a tyre and its rim in two shades.

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace dm {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 Centre() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
};

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colours;      // optional, linear multiplier of the material colour
  std::vector<std::uint32_t> indices;  // triangle list, counter-clockwise front faces

  std::size_t VertexCount() const { return positions.size(); }
  std::size_t TriangleCount() const { return indices.size() / 3; }

  // Empty string when the arrays agree (same vertex count, indices in range, whole triangles);
  // otherwise what is wrong, naming the array.
  std::string Validate() const;
  Bounds ComputeBounds() const;
  // Radius around Bounds::Centre() that holds every vertex (tighter than the box's half diagonal).
  float ComputeRadius(const Bounds& bounds) const;

  // Appends another mesh (indices rebased). Both must have colours or neither (missing ones
  // are filled with white).
  void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));
};

}  // namespace dm
