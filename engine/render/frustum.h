#pragma once
// View frustum as six planes, for culling bounding spheres and boxes against a camera.
// Planes are taken from a view-projection matrix in OpenGL clip conventions (-w..w on all axes)
// and point inwards: a point p is inside a plane when dot(n, p) + d >= 0.

#include <array>
#include <glm/glm.hpp>

namespace dm {

struct Plane {
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float d = 0.0f;
  float Distance(glm::vec3 p) const { return glm::dot(normal, p) + d; }
};

class Frustum {
 public:
  Frustum() = default;
  explicit Frustum(const glm::mat4& viewProjection);

  // True when the sphere touches the inside (conservative: may keep a sphere just outside a
  // corner, never drops a visible one).
  bool IntersectsSphere(glm::vec3 centre, float radius) const;
  // Axis-aligned box in world space.
  bool IntersectsBox(glm::vec3 min, glm::vec3 max) const;

  // Left, right, bottom, top, near, far.
  const std::array<Plane, 6>& Planes() const { return planes_; }

 private:
  std::array<Plane, 6> planes_{};
};

// Sphere around a mesh-local sphere after a model matrix (radius scaled by the largest axis).
struct Sphere {
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
};
Sphere TransformSphere(const glm::mat4& model, glm::vec3 localCentre, float localRadius);

}  // namespace dm
