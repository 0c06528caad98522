#pragma once
// Terrain: a height map and a splat map read from image files, drawn as one
// heightfield mesh whose four ground layers blend by the splat weights, and
// sampled by game code (heights for placing things, splat weights for what
// ground a wheel stands on). The physics collider reads Heights().
//
//   { "type": "Terrain", "heightmap": "terrain/test_height.png",
//     "splatmap": "terrain/test_splat.png", "size": [256, 30, 256],
//     "layerColors": [[0.3, 0.3, 0.32, 1], [0.35, 0.55, 0.25, 1], [0.55, 0.45, 0.3, 1], [0.35, 0.27, 0.18, 1]] }
//
// Height maps hold 16-bit heights: high byte in red, low byte in green
// (0 is the object's y, 65535 its y + size.y). Row 0 of both images is the
// terrain's -z edge and column 0 its -x edge; the terrain is centred on its
// object in x and z.
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/graphics/graphics_assets.h"

namespace dm {

class Terrain : public Component {
  DM_COMPONENT(Terrain)
 public:
  static void Register(TypeBuilder<Terrain>& t);

  std::string heightmap;
  std::string splatmap;
  glm::vec3 size{256.0f, 30.0f, 256.0f};  // metres: width (x), height range (y), depth (z)
  std::array<glm::vec4, 4> layerColors{glm::vec4(0.3f, 0.3f, 0.32f, 1), glm::vec4(0.35f, 0.55f, 0.25f, 1),
                                       glm::vec4(0.55f, 0.45f, 0.3f, 1), glm::vec4(0.35f, 0.27f, 0.18f, 1)};
  std::array<std::string, 4> layerTextures{};
  glm::vec2 tiling{32.0f, 32.0f};  // layer texture repeats over the terrain
  int meshStep = 2;  // draw every n-th height sample (the collider uses all of them)

  void Awake() override;

  bool loaded() const { return columns_ > 1; }
  const std::string& loadError() const { return error_; }
  // Height samples, row-major: z rows of x columns, in metres above the object.
  const std::vector<float>& Heights() const { return heights_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  float CellSize() const { return columns_ > 1 ? size.x / static_cast<float>(columns_ - 1) : 1.0f; }
  // World height of the ground below a world position (bilinear); the
  // object's y outside the terrain.
  float SampleHeight(const glm::vec3& world) const;
  glm::vec3 SampleNormal(const glm::vec3& world) const;
  // The four layer weights (summing to 1) at a world position.
  glm::vec4 SplatWeights(const glm::vec3& world) const;
  // The splat map itself, for code that needs all of it.
  int AlphamapWidth() const { return splatWidth_; }
  int AlphamapHeight() const { return splatHeight_; }
  int AlphamapLayers() const { return 4; }
  glm::vec4 AlphamapAt(int x, int z) const;

 private:
  bool ToGrid(const glm::vec3& world, float& gx, float& gz) const;
  std::vector<float> heights_;
  int columns_ = 0, rows_ = 0;
  std::vector<glm::vec4> splat_;
  int splatWidth_ = 0, splatHeight_ = 0;
  std::string error_;
};

}  // namespace dm
