#pragma once
// Primitive mesh generators. Every shape is centred on the origin with y up (the wheel's axle
// is along x), has unit normals, uvs, and counter-clockwise front faces seen from outside.
// Sizes are full extents, not half extents. Segment counts are clamped to sane minimums.

#include <vector>

#include "engine/render/mesh_data.h"

namespace dm {

MeshData MakeBox(glm::vec3 size);
// Flat plane in x/z facing +y, split into segmentsX x segmentsZ quads; uv 0..1 over the plane
// (multiply in the material for tiling).
MeshData MakePlane(glm::vec2 size, int segmentsX = 1, int segmentsZ = 1);
// Axis y, closed with flat caps.
MeshData MakeCylinder(float radius, float height, int segments = 24);
MeshData MakeSphere(float radius, int segments = 24, int rings = 16);
// Axis y; `height` is the full height including both half-sphere ends (>= 2 * radius).
MeshData MakeCapsule(float radius, float height, int segments = 24, int rings = 8);
// Box with edges and corners rounded by `radius` (clamped to half the smallest side).
MeshData MakeRoundedBox(glm::vec3 size, float radius, int cornerSegments = 3);

struct WheelShape {
  float radius = 0.5f;     // outer tread radius
  float width = 0.35f;     // full tyre width along the axle
  float rimRadius = 0.3f;  // where the tyre meets the rim
  float shoulder = 0.06f;  // radius of the rounded tread edges
  float rimInset = 0.04f;  // how far the rim face sits inside the sidewall
  int segments = 32;
  glm::vec4 tyreColour{0.16f, 0.16f, 0.17f, 1.0f};
  glm::vec4 rimColour{0.78f, 0.78f, 0.8f, 1.0f};
};
// A tyre (rounded tread, sidewalls) with a recessed rim and hub, axle along x, closed.
// Colours are baked per vertex so a white material shows a dark tyre and a light rim.
MeshData MakeWheel(const WheelShape& shape = {});

// Heightfield grid of columns x rows samples (row-major, z then x), spaced `cellSize` apart and
// centred on the origin. uv spans 0..1 over the field (used as splat-map coordinates).
// Returns an empty mesh when the sample count does not match columns * rows or either is < 2.
MeshData MakeHeightfield(const std::vector<float>& heights, int columns, int rows, float cellSize);

// Swaps triangles whose winding disagrees with their vertex normals; generators call it so
// every front face points out.
void FixWinding(MeshData& mesh);

}  // namespace dm
