/*
 * Builds indexed triangle meshes in three ways: flat quads for the box, a 2D profile swept around
 * the y axis for the round shapes, and vertex grids for the plane, the heightfield and the faces
 * of the rounded box. The round shapes fill strips of profile points and hand them to Revolve,
 * which makes vertices and triangles. Winding is settled last by FixWinding, directly or through
 * Revolve, so the normals decide which side is the front and must be right before that pass.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace dm {

namespace {

// A point of a 2D profile (radius from the axis, height along it) revolved around y.
struct ProfilePoint {
  float r = 0, y = 0;
  glm::vec2 n{0.0f};  // (radial, axial) normal
  glm::vec4 colour{1.0f};
};
using Strip = std::vector<ProfilePoint>;

void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const glm::vec3 e = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  // The cross product is twice the triangle's area long, so this drops a doubled area under 1e-7.
  // A quad touching the axis keeps one of its two triangles.
  if (glm::dot(e, e) < 1e-14f) return;  // collapsed at a pole
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Sweeps each strip once around the y axis. Hard edges come from separate strips (or repeated
// points with different normals); v runs along the strip by arc length.
MeshData Revolve(const std::vector<Strip>& strips, int segments, bool withColours) {
  MeshData m;
  for (const Strip& strip : strips) {
    std::vector<float> v(strip.size(), 0.0f);
    for (std::size_t i = 1; i < strip.size(); ++i)
      v[i] = v[i - 1] + std::hypot(strip[i].r - strip[i - 1].r, strip[i].y - strip[i - 1].y);
    // The floor avoids dividing by zero when all points of a strip coincide; back() needs at least
    // one point.
    const float length = std::max(v.back(), 1e-6f);
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    // One vertex more than there are segments: the first and last share a place but carry u = 0
    // and u = 1, so the texture does not run backwards across the last segment. 24 segments give
    // 25 vertices.
    const auto ring = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t i = 0; i < strip.size(); ++i) {
      for (int s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const float c = std::cos(a), sn = std::sin(a);
        const ProfilePoint& p = strip[i];
        m.positions.emplace_back(p.r * c, p.y, p.r * sn);
        m.normals.push_back(glm::normalize(glm::vec3(p.n.x * c, p.n.y, p.n.x * sn)));
        m.uvs.emplace_back(static_cast<float>(s) / static_cast<float>(segments), v[i] / length);
        if (withColours) m.colours.push_back(p.colour);
      }
    }
    for (std::size_t i = 0; i + 1 < strip.size(); ++i) {
      for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        // Point i at segment s lies at base + i * ring + s; b is the same angle on the next point
        // of the strip.
        const std::uint32_t a = base + static_cast<std::uint32_t>(i) * ring + s;
        const std::uint32_t b = a + ring;
        AddTriangle(m, a, b, a + 1);
        AddTriangle(m, a + 1, b, b + 1);
      }
    }
  }
  FixWinding(m);
  return m;
}

void AddQuadFace(MeshData& m, glm::vec3 origin, glm::vec3 du, glm::vec3 dv, glm::vec3 normal) {
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  const glm::vec3 corners[4] = {origin, origin + du, origin + du + dv, origin + dv};
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    m.positions.push_back(corners[i]);
    m.normals.push_back(normal);
    m.uvs.push_back(uv[i]);
  }
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

// Compares the geometric face direction with the sum of the three vertex normals and swaps two
// corners when they oppose. A zero result, as for a collapsed triangle, leaves the order alone.
void FixWinding(MeshData& m) {
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    const glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    const glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(face, n) < 0.0f) std::swap(m.indices[t + 1], m.indices[t + 2]);
  }
}

MeshData MakeBox(glm::vec3 size) {
  const glm::vec3 h = size * 0.5f;
  MeshData m;
  // The faces wind along cross(du, dv): here -z and +y give +x. Each face owns its four corners so
  // its normal stays flat, which makes 24 vertices and 36 indices.
  AddQuadFace(m, {h.x, -h.y, h.z}, {0, 0, -size.z}, {0, size.y, 0}, {1, 0, 0});
  AddQuadFace(m, {-h.x, -h.y, -h.z}, {0, 0, size.z}, {0, size.y, 0}, {-1, 0, 0});
  AddQuadFace(m, {-h.x, h.y, h.z}, {size.x, 0, 0}, {0, 0, -size.z}, {0, 1, 0});
  AddQuadFace(m, {-h.x, -h.y, -h.z}, {size.x, 0, 0}, {0, 0, size.z}, {0, -1, 0});
  AddQuadFace(m, {-h.x, -h.y, h.z}, {size.x, 0, 0}, {0, size.y, 0}, {0, 0, 1});
  AddQuadFace(m, {h.x, -h.y, -h.z}, {-size.x, 0, 0}, {0, size.y, 0}, {0, 0, -1});
  FixWinding(m);
  return m;
}

MeshData MakePlane(glm::vec2 size, int segmentsX, int segmentsZ) {
  segmentsX = std::max(segmentsX, 1);
  segmentsZ = std::max(segmentsZ, 1);
  MeshData m;
  for (int z = 0; z <= segmentsZ; ++z) {
    for (int x = 0; x <= segmentsX; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(segmentsX);
      const float v = static_cast<float>(z) / static_cast<float>(segmentsZ);
      m.positions.emplace_back((u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y);
      m.normals.emplace_back(0.0f, 1.0f, 0.0f);
      m.uvs.emplace_back(u, v);
    }
  }
  const auto row = static_cast<std::uint32_t>(segmentsX + 1);
  for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(segmentsZ); ++z)
    for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(segmentsX); ++x) {
      const std::uint32_t a = z * row + x;
      m.indices.insert(m.indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
    }
  FixWinding(m);
  return m;
}

MeshData MakeCylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  // Separate strips give the rim its own vertices for cap and side, so the edge stays sharp. The
  // cap strips reach radius 0, which closes them at the axis.
  std::vector<Strip> strips = {
      {{0, -h, {0, -1}}, {radius, -h, {0, -1}}},
      {{radius, -h, {1, 0}}, {radius, h, {1, 0}}},
      {{radius, h, {0, 1}}, {0, h, {0, 1}}},
  };
  return Revolve(strips, segments, false);
}

namespace {
// Quarter or half arcs of a circle centred on (0, yCentre), angles in radians from the equator.
void AddArc(Strip& strip, float radius, float yCentre, float from, float to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    strip.push_back({radius * std::cos(a), yCentre + radius * std::sin(a), {std::cos(a), std::sin(a)}});
  }
}
}  // namespace

MeshData MakeSphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  // One ring would leave just the two poles and no surface; two add the equator.
  rings = std::max(rings, 2);
  Strip s;
  AddArc(s, radius, 0.0f, -glm::half_pi<float>(), glm::half_pi<float>(), rings);
  // The cosine of a rounded half pi is tiny but not zero. An exact zero puts a pole's vertices on
  // one point, so AddTriangle can drop the collapsed triangles.
  s.front().r = s.back().r = 0.0f;
  return Revolve({s}, segments, false);
}

MeshData MakeCapsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  const float half = std::max(height * 0.5f - radius, 0.0f);
  Strip s;
  // The arcs end and begin at the full radius, so the row of quads between them becomes the
  // straight wall. Height 2 and radius 0.5 give half = 0.5 and a wall 1 high; at half = 0 the row
  // collapses and a sphere remains.
  AddArc(s, radius, -half, -glm::half_pi<float>(), 0.0f, rings);
  AddArc(s, radius, half, 0.0f, glm::half_pi<float>(), rings);
  s.front().r = s.back().r = 0.0f;
  return Revolve({s}, segments, false);
}

MeshData MakeRoundedBox(glm::vec3 size, float radius, int cornerSegments) {
  cornerSegments = std::max(cornerSegments, 1);
  const glm::vec3 h = size * 0.5f;
  radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  if (radius <= 1e-6f) return MakeBox(size);
  const glm::vec3 inner = h - glm::vec3(radius);

  // Coordinates along one axis of a face: dense near the rounded edges (spaced so the
  // projected normals step evenly in angle), one flat span in the middle.
  auto axisCoords = [&](float half) {
    std::vector<float> c;
    for (int k = 0; k <= cornerSegments; ++k) {
      const float phi =
          glm::quarter_pi<float>() * static_cast<float>(cornerSegments - k) / static_cast<float>(cornerSegments);
      // phi falls from 45 degrees at the box edge to 0 where the flat part begins. Three corner
      // segments give 45, 30, 15 and 0 degrees, so points 0, 0.42, 0.73 and 1 radius in from the
      // edge.
      c.push_back(-half + radius * (1.0f - std::tan(phi)));
    }
    // Mirrored in reverse so the coordinates keep ascending. A middle span of zero width is
    // dropped later by AddTriangle.
    for (int k = cornerSegments; k >= 0; --k) c.push_back(-c[static_cast<std::size_t>(k)]);
    return c;
  };

  MeshData m;
  // Each face: fixed axis `a` at sign `s`, spanning axes u and v.
  for (int a = 0; a < 3; ++a) {
    for (float sgn : {-1.0f, 1.0f}) {
      const int u = (a + 1) % 3, v = (a + 2) % 3;
      const std::vector<float> cu = axisCoords(h[u]), cv = axisCoords(h[v]);
      const auto base = static_cast<std::uint32_t>(m.positions.size());
      for (std::size_t j = 0; j < cv.size(); ++j) {
        for (std::size_t i = 0; i < cu.size(); ++i) {
          glm::vec3 p(0.0f);
          p[a] = sgn * h[a];
          p[u] = cu[i];
          p[v] = cv[j];
          // core is the nearest point of the inner box; stepping out from it by radius rounds
          // edges and corners and leaves the middle flat. The offset along axis a is radius, so
          // normalize has a non-zero input. Neighbouring faces meet at 45 degrees with matching
          // positions and normals, which hides the seam.
          const glm::vec3 core = glm::clamp(p, -inner, inner);
          const glm::vec3 n = glm::normalize(p - core);
          m.positions.push_back(core + n * radius);
          m.normals.push_back(n);
          m.uvs.emplace_back((cu[i] + h[u]) / size[u], (cv[j] + h[v]) / size[v]);
        }
      }
      const auto row = static_cast<std::uint32_t>(cu.size());
      for (std::uint32_t j = 0; j + 1 < cv.size(); ++j)
        for (std::uint32_t i = 0; i + 1 < row; ++i) {
          const std::uint32_t q = base + j * row + i;
          AddTriangle(m, q, q + 1, q + row);
          AddTriangle(m, q + 1, q + row + 1, q + row);
        }
    }
  }
  FixWinding(m);
  return m;
}

MeshData MakeWheel(const WheelShape& w) {
  const float hw = w.width * 0.5f;
  const float R = w.radius;
  // The shoulder has to fit both half the width and the sidewall. The defaults allow min(0.175,
  // 0.2) * 0.95 = 0.166, so 0.06 passes unchanged.
  const float s = std::clamp(w.shoulder, 0.0f, std::min(hw, R - w.rimRadius) * 0.95f);
  const float rr = std::clamp(w.rimRadius, 0.05f * R, R - s - 1e-4f);
  const float inset = std::clamp(w.rimInset, 0.0f, hw * 0.8f);
  const float hub = rr * 0.38f;
  const int shoulderSteps = 4;
  const glm::vec4 tyre = w.tyreColour, rim = w.rimColour;
  const glm::vec4 hubColour = glm::vec4(glm::vec3(rim) * 0.72f, rim.a);

  // Tyre: outer sidewall, rounded shoulder, tread, shoulder, inner sidewall (one smooth strip).
  Strip t;
  t.push_back({rr, hw, {0, 1}, tyre});
  // Runs from (R - s, hw) with an axial normal to (R, hw - s) with a radial one. The next loop
  // mirrors it, and the gap between the two arcs becomes the flat tread.
  for (int i = 0; i <= shoulderSteps; ++i) {
    const float a = glm::half_pi<float>() * (1.0f - static_cast<float>(i) / shoulderSteps);
    t.push_back({R - s + s * std::cos(a), hw - s + s * std::sin(a), {std::cos(a), std::sin(a)}, tyre});
  }
  for (int i = 0; i <= shoulderSteps; ++i) {
    const float a = -glm::half_pi<float>() * static_cast<float>(i) / shoulderSteps;
    t.push_back({R - s + s * std::cos(a), -hw + s + s * std::sin(a), {std::cos(a), std::sin(a)}, tyre});
  }
  t.push_back({rr, -hw, {0, -1}, tyre});

  std::vector<Strip> strips = {t};
  for (float side : {1.0f, -1.0f}) {
    const float face = side * (hw - inset);
    // The hub cap stands out from the rim face yet stays inside the sidewall: by default 0.165,
    // between 0.135 and 0.175.
    const float cap = side * (hw - inset * 0.25f);
    strips.push_back({{rr, side * hw, {-1, 0}, rim}, {rr, face, {-1, 0}, rim}});  // rim lip
    strips.push_back({{rr, face, {0, side}, rim}, {hub, face, {0, side}, rim}});  // rim face
    strips.push_back({{hub, face, {1, 0}, hubColour}, {hub, cap, {1, 0}, hubColour}});
    strips.push_back({{hub, cap, {0, side}, hubColour}, {0, cap, {0, side}, hubColour}});
  }
  MeshData m = Revolve(strips, std::max(w.segments, 6), true);
  // Turn the axle from y to x: (x, y, z) -> (y, -x, z).
  for (glm::vec3& p : m.positions) p = glm::vec3(p.y, -p.x, p.z);
  // The mapping is a quarter turn and not a mirror, so normals take the same form and keep their
  // length.
  for (glm::vec3& n : m.normals) n = glm::vec3(n.y, -n.x, n.z);
  FixWinding(m);
  return m;
}

MeshData MakeHeightfield(const std::vector<float>& heights, int columns, int rows, float cellSize) {
  MeshData m;
  // With a single row or column the uv and slope divisors below would be zero.
  if (columns < 2 || rows < 2 || heights.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
    return m;
  auto at = [&](int c, int r) {
    c = std::clamp(c, 0, columns - 1);
    r = std::clamp(r, 0, rows - 1);
    return heights[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
  };
  const float ox = 0.5f * static_cast<float>(columns - 1) * cellSize;
  const float oz = 0.5f * static_cast<float>(rows - 1) * cellSize;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      m.positions.emplace_back(static_cast<float>(c) * cellSize - ox, at(c, r), static_cast<float>(r) * cellSize - oz);
      // Height difference over the distance really spanned: two cells inside the field, one at a
      // border where at() clamps. Heights 0, 1, 4 at cell size 1 give slopes 1, 2 and 3.
      const float dx = (at(c + 1, r) - at(c - 1, r)) /
                       (static_cast<float>(std::min(c + 1, columns - 1) - std::max(c - 1, 0)) * cellSize);
      const float dz = (at(c, r + 1) - at(c, r - 1)) /
                       (static_cast<float>(std::min(r + 1, rows - 1) - std::max(r - 1, 0)) * cellSize);
      m.normals.push_back(glm::normalize(glm::vec3(-dx, 1.0f, -dz)));
      m.uvs.emplace_back(static_cast<float>(c) / static_cast<float>(columns - 1),
                         static_cast<float>(r) / static_cast<float>(rows - 1));
    }
  }
  const auto row = static_cast<std::uint32_t>(columns);
  for (std::uint32_t r = 0; r + 1 < static_cast<std::uint32_t>(rows); ++r)
    for (std::uint32_t c = 0; c + 1 < row; ++c) {
      const std::uint32_t a = r * row + c;
      // Each cell splits along the diagonal from a + 1 to a + row, which decides how uneven ground
      // folds.
      m.indices.insert(m.indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
    }
  FixWinding(m);
  return m;
}

}  // namespace dm
