/*
 * Culls bounds against a camera volume. The constructor turns a view-projection matrix into six
 * planes, which the two tests then only read; TransformSphere moves a mesh-local sphere by its
 * model matrix so that IntersectsSphere can take it.
 */
#include "engine/render/frustum.h"

#include <algorithm>
#include <cmath>

namespace dm {

Frustum::Frustum(const glm::mat4& m) {
  // Rows of the matrix (glm is column-major: m[col][row]).
  auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // Clip space keeps -w <= x <= w, so w + x >= 0 and w - x >= 0 give one plane each.
  const glm::vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    const glm::vec3 n(p[i]);
    const float len = glm::length(n);
    // Unit normals make Distance a true length, comparable with a radius.
    planes_[static_cast<std::size_t>(i)] = {n / len, p[i].w / len};
  }
}

bool Frustum::IntersectsSphere(glm::vec3 centre, float radius) const {
  for (const Plane& pl : planes_)
    if (pl.Distance(centre) < -radius) return false;
  return true;
}

bool Frustum::IntersectsBox(glm::vec3 min, glm::vec3 max) const {
  for (const Plane& pl : planes_) {
    // The corner furthest along the plane normal.
    const glm::vec3 v(pl.normal.x >= 0 ? max.x : min.x, pl.normal.y >= 0 ? max.y : min.y,
                      pl.normal.z >= 0 ? max.z : min.z);
    if (pl.Distance(v) < 0.0f) return false;
  }
  return true;
}

Sphere TransformSphere(const glm::mat4& model, glm::vec3 localCentre, float localRadius) {
  const float sx = glm::dot(glm::vec3(model[0]), glm::vec3(model[0]));
  const float sy = glm::dot(glm::vec3(model[1]), glm::vec3(model[1]));
  const float sz = glm::dot(glm::vec3(model[2]), glm::vec3(model[2]));
  // Squared lengths need just one root: scale (2, 1, 3) gives 4, 1, 9, so radius 0.5 becomes 1.5.
  return {glm::vec3(model * glm::vec4(localCentre, 1.0f)), localRadius * std::sqrt(std::max({sx, sy, sz}))};
}

}  // namespace dm
