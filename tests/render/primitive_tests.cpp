// Primitive generators: vertex/triangle counts, unit normals, outward faces, closed surfaces
// and extents.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/primitives.h"

namespace dm {
namespace {

// Checks the mesh generators on their plain vertex and index data, with no GL context. Shapes
// returns a table of cases, each with a generator, the expected extents and flags that choose the
// checks that apply. The ShapeTest checks run on every entry, and the hole check on the closed
// entries that ClosedShapes picks out. Separate tests cover exact counts, heightfield slopes,
// wheel colours, and the validation and joining of meshes. The flags and sizes are set by hand, so
// a new shape needs values that match its geometry.
struct ShapeCase {
  std::string name;
  std::function<MeshData()> make;
  bool closed;  // a watertight surface
  bool convex;
  glm::vec3 size;  // expected extents
};

// The wheel's lambda captures its settings by value, because it is called after this function has
// returned. The wheel is closed but not convex, so it skips the centre test in
// FrontFacesPointOutwards.
std::vector<ShapeCase> Shapes() {
  WheelShape wheel;
  wheel.radius = 0.5f;
  wheel.width = 0.3f;
  return {
      {"box",
       [] {
         return MakeBox({2.0f, 1.0f, 0.5f});
       },
       true,
       true,
       {2.0f, 1.0f, 0.5f}},
      {"plane",
       [] {
         return MakePlane({4.0f, 2.0f}, 4, 2);
       },
       false,
       false,
       {4.0f, 0.0f, 2.0f}},
      {"cylinder", [] { return MakeCylinder(0.5f, 2.0f, 16); }, true, true, {1.0f, 2.0f, 1.0f}},
      {"sphere", [] { return MakeSphere(1.5f, 24, 12); }, true, true, {3.0f, 3.0f, 3.0f}},
      {"capsule", [] { return MakeCapsule(0.5f, 3.0f, 16, 6); }, true, true, {1.0f, 3.0f, 1.0f}},
      {"rounded box",
       [] {
         return MakeRoundedBox({2.0f, 1.0f, 1.5f}, 0.2f, 3);
       },
       true,
       true,
       {2.0f, 1.0f, 1.5f}},
      {"wheel", [wheel] { return MakeWheel(wheel); }, true, false, {0.3f, 1.0f, 1.0f}},
  };
}

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, IsValidWithUnitNormals) {
  const MeshData m = GetParam().make();
  EXPECT_EQ(m.Validate(), "");
  ASSERT_EQ(m.uvs.size(), m.positions.size());
  for (std::size_t i = 0; i < m.normals.size(); ++i)
    ASSERT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f) << "vertex " << i;
}

TEST_P(ShapeTest, ExtentsMatchTheRequestedSize) {
  const MeshData m = GetParam().make();
  const Bounds b = m.ComputeBounds();
  const glm::vec3 size = b.Size();
  // Round shapes reach their extents only at vertices, which the generators place there.
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(size[a], GetParam().size[a], 1e-4f) << "axis " << a;
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(b.Centre()[a], 0.0f, 1e-4f) << "axis " << a;
}

// Every triangle of a convex shape faces away from the centre (counter-clockwise outside).
TEST_P(ShapeTest, FrontFacesPointOutwards) {
  const MeshData m = GetParam().make();
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    // By the right-hand rule this points to the side from which the corners run counter-clockwise.
    // Its length is twice the triangle's area, so zero means a collapsed triangle.
    const glm::vec3 face = glm::cross(b - a, c - a);
    ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
    const glm::vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
    ASSERT_GT(glm::dot(face, n), 0.0f) << "triangle " << t / 3 << " winds against its normals";
    if (GetParam().convex) {
      // The shapes are centred on the origin, so a triangle's midpoint is itself an outward
      // direction if the shape is convex. The flat plane contains the origin and would give zero
      // here, so it is not marked convex.
      ASSERT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << t / 3;
    }
  }
}

// Welding vertices by position, a closed surface uses each edge exactly twice, once in each
// direction.
class ClosedShapeTest : public ShapeTest {};

TEST_P(ClosedShapeTest, HasNoHoles) {
  const MeshData m = GetParam().make();
  std::map<std::tuple<long, long, long>, int> weld;
  std::vector<int> id(m.positions.size());
  for (std::size_t i = 0; i < m.positions.size(); ++i) {
    // Rounding to steps of 0.0001 makes copies of a corner equal even if they differ by float
    // error: 0.5 becomes 5000. Vertices are repeated where normals or uvs differ, and those
    // repeats must not look like open edges.
    const glm::vec3 p = m.positions[i] * 1e4f;
    const auto key = std::make_tuple(std::lround(p.x), std::lround(p.y), std::lround(p.z));
    // emplace keeps an existing entry, so the first vertex at a position sets the id and later
    // ones reuse it. The map's size before the insert makes the ids run 0, 1, 2 and so on.
    id[i] = weld.emplace(key, static_cast<int>(weld.size())).first->second;
  }
  std::map<std::pair<int, int>, int> edges;
  for (std::size_t t = 0; t < m.indices.size(); t += 3)
    for (int e = 0; e < 3; ++e) {
      const int a = id[m.indices[t + static_cast<std::size_t>(e)]];
      const int b = id[m.indices[t + static_cast<std::size_t>((e + 1) % 3)]];
      // Triangle (0, 1, 2) records 0-1, 1-2 and 2-0, and its neighbour across the first edge must
      // record 1-0. An edge whose ends weld to one point has no length and is skipped.
      if (a != b) ++edges[{a, b}];
    }
  int open = 0;
  for (const auto& [edge, count] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    // A missing reverse edge is a hole, and a count above one means that two triangles run along
    // the edge in the same direction.
    if (count != 1 || back == edges.end() || back->second != 1) ++open;
  }
  EXPECT_EQ(open, 0) << "edges not shared by exactly one opposite triangle";
}

// GoogleTest accepts only letters, digits and underscores in these names, so "rounded box" becomes
// "rounded_box".
std::string CaseName(const ::testing::TestParamInfo<ShapeCase>& p) {
  std::string n = p.param.name;
  for (char& c : n)
    if (c == ' ') c = '_';
  return n;
}

std::vector<ShapeCase> ClosedShapes() {
  std::vector<ShapeCase> out;
  for (ShapeCase& c : Shapes())
    if (c.closed) out.push_back(c);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Primitives, ShapeTest, ::testing::ValuesIn(Shapes()), CaseName);
// Parameterised tests belong to the suite they are named under, so this runs only HasNoHoles and
// does not repeat the ShapeTest checks.
INSTANTIATE_TEST_SUITE_P(Primitives, ClosedShapeTest, ::testing::ValuesIn(ClosedShapes()), CaseName);

struct CountCase {
  std::string name;
  MeshData mesh;
  std::size_t vertices;
  std::size_t triangles;
};

TEST(PrimitiveCounts, MatchTheSegmentCounts) {
  // A box needs 4 vertices on each of its 6 faces, because the normals differ. A 3x2 plane has 4 *
  // 3 vertices and 3 * 2 * 2 triangles. The heightfield counts samples, not cells, so 4x3 gives
  // the same numbers. Rings repeat their first vertex at the seam: 17 for 16 segments.
  const CountCase cases[] = {
      {"box", MakeBox({1, 1, 1}), 24, 12},
      {"plane 3x2", MakePlane({1, 1}, 3, 2), 12, 12},
      // Three strips (cap, side, cap) of 2 rings; caps lose one triangle per segment at the axis.
      {"cylinder 16", MakeCylinder(1, 1, 16), 6 * 17, 16 + 32 + 16},
      // 13 rings of 25; the first and last bands lose one triangle per segment at the poles.
      {"sphere 24x12", MakeSphere(1, 24, 12), 13 * 25, 2 * 24 * 12 - 2 * 24},
      {"heightfield 4x3", MakeHeightfield(std::vector<float>(12, 0.0f), 4, 3, 1.0f), 12, 12},
  };
  for (const CountCase& c : cases) {
    EXPECT_EQ(c.mesh.VertexCount(), c.vertices) << c.name;
    EXPECT_EQ(c.mesh.TriangleCount(), c.triangles) << c.name;
  }
}

TEST(PrimitiveCounts, SegmentCountsAreClampedToAUsableMinimum) {
  EXPECT_EQ(MakeCylinder(1, 1, 1).Validate(), "");
  EXPECT_EQ(MakeSphere(1, 0, 0).Validate(), "");
  // Zero and negative counts both become one segment, which leaves a single cell of two triangles.
  EXPECT_EQ(MakePlane({1, 1}, 0, -3).TriangleCount(), 2u);
}

TEST(Heightfield, SlopeNormalsLeanAwayFromTheRise) {
  // Height rises by 1 per metre along +x.
  std::vector<float> h;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) h.push_back(static_cast<float>(c));
  const MeshData m = MakeHeightfield(h, 4, 3, 1.0f);
  ASSERT_EQ(m.Validate(), "");
  // For a height y = x the normal is (-1, 1, 0) before scaling. The slope is the same everywhere,
  // so vertices on the border must give it too.
  const glm::vec3 expected = glm::normalize(glm::vec3(-1.0f, 1.0f, 0.0f));
  for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::dot(n, expected), 1.0f, 1e-5f);
  // Four columns one unit apart span 3 units, and the heights run from 0 to 3.
  EXPECT_NEAR(m.ComputeBounds().Size().x, 3.0f, 1e-6f);
  EXPECT_NEAR(m.ComputeBounds().Size().y, 3.0f, 1e-6f);
}

TEST(Heightfield, MismatchedSampleCountGivesAnEmptyMesh) {
  EXPECT_EQ(MakeHeightfield(std::vector<float>(11, 0.0f), 4, 3, 1.0f).VertexCount(), 0u);
  // Here the count does match 3 * 1, but a single row has no cells to fill.
  EXPECT_EQ(MakeHeightfield(std::vector<float>(3, 0.0f), 3, 1, 1.0f).VertexCount(), 0u);
}

TEST(Wheel, CarriesTyreAndRimColoursAndTurnsAboutX) {
  WheelShape w;
  const MeshData m = MakeWheel(w);
  ASSERT_EQ(m.colours.size(), m.positions.size());
  bool tyre = false, rim = false;
  for (const glm::vec4& c : m.colours) {
    tyre |= c == w.tyreColour;
    rim |= c == w.rimColour;
  }
  EXPECT_TRUE(tyre);
  EXPECT_TRUE(rim);
  // The tread (outermost ring) is at the radius in the y/z plane.
  float maxRadius = 0.0f;
  // The distance from the x axis, which is the axle, so the position across the width plays no
  // part.
  for (const glm::vec3& p : m.positions) maxRadius = std::max(maxRadius, std::hypot(p.y, p.z));
  EXPECT_NEAR(maxRadius, w.radius, 1e-4f);
}

TEST(MeshDataValidate, NamesTheBadArray) {
  MeshData good = MakeBox({1, 1, 1});
  struct Case {
    std::string name;
    std::function<void(MeshData&)> spoil;
    std::string expected;
  };
  const Case cases[] = {
      {"missing normals", [](MeshData& m) { m.normals.pop_back(); }, "normals:"},
      {"short uvs", [](MeshData& m) { m.uvs.resize(3); }, "uvs:"},
      {"short colours", [](MeshData& m) { m.colours.resize(2); }, "colours:"},
      {"partial triangle", [](MeshData& m) { m.indices.pop_back(); }, "indices:"},
      {"index out of range", [](MeshData& m) { m.indices[5] = 99; }, "indices[5]: 99 is out of range"},
      {"empty", [](MeshData& m) { m = MeshData{}; }, "positions:"},
  };
  for (const Case& c : cases) {
    // Each case starts from a new copy of the good box, so one case's damage can't reach the next.
    MeshData m = good;
    c.spoil(m);
    EXPECT_EQ(m.Validate().rfind(c.expected, 0), 0u) << c.name << ": " << m.Validate();
  }
}

TEST(MeshDataAppend, RebasesIndicesAndTransforms) {
  MeshData a = MakeBox({1, 1, 1});
  const MeshData b = MakeBox({1, 1, 1});
  glm::mat4 shift(1.0f);
  // The last column of a glm matrix is the translation.
  shift[3] = glm::vec4(10.0f, 0.0f, 0.0f, 1.0f);
  a.Append(b, shift);
  EXPECT_EQ(a.Validate(), "");
  EXPECT_EQ(a.VertexCount(), 48u);
  // Each box has 24 vertices and 36 indices, so entry 36 is the first one from b, raised by the 24
  // vertices already there.
  EXPECT_EQ(a.indices[36], 24u + b.indices[0]);
  // The second box is moved by 10 and reaches 0.5 beyond its centre.
  EXPECT_NEAR(a.ComputeBounds().max.x, 10.5f, 1e-5f);
}

}  // namespace
}  // namespace dm
