/*
 * Loads a height image and an optional splat image, gives its object a mesh and material built
 * from them, and answers ground queries from the same data. Awake fills heights_ and splat_ and
 * sets up a MeshRenderer, which the render system then draws like any other. Queries convert a
 * world position with ToGrid and read the full-resolution samples, even when the drawn mesh skips
 * some. Before a successful Awake, or outside the grid, they fall back to the object's height and
 * to layer 0.
 */
#include "engine/graphics/terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/graphics/graphics_components.h"
#include "engine/render/image.h"
#include "engine/render/primitives.h"

namespace dm {

void Terrain::Register(TypeBuilder<Terrain>& t) {
  t.Field("heightmap", &Terrain::heightmap);
  t.Field("splatmap", &Terrain::splatmap);
  t.Field("size", &Terrain::size);
  t.Field("layerTextures", &Terrain::layerTextures);
  t.Field("tiling", &Terrain::tiling);
  t.Field("meshStep", &Terrain::meshStep);
  t.Field("layerColors", &Terrain::layerColors);
}

// The height image and size are checked before columns_ is set, so after one of those failures
// loaded() stays false and loadError() tells why.
void Terrain::Awake() {
  auto fail = [this](const std::string& what) {
    error_ = "Terrain on \"" + gameObject().Path() + "\": " + what;
    Log::Error(error_);
  };
  std::string err;
  auto h = LoadImageFile(Assets::Root() + "/" + heightmap, &err);
  if (!h) return fail("heightmap: " + err);
  if (h->width < 2 || h->height < 2) return fail("heightmap: needs at least 2x2 samples");
  if (size.x <= 0 || size.z <= 0 || size.y < 0) return fail("size: must be positive");
  columns_ = h->width;
  rows_ = h->height;
  heights_.resize(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
  for (int z = 0; z < rows_; ++z)
    for (int x = 0; x < columns_; ++x) {
      const uint8_t* p = h->At(x, z);
      // Joins the two bytes into 0..65535 and scales by the height range. Red 128 and green 0 make
      // 32768, about half, so with size.y = 30 the sample is about 15 m.
      heights_[static_cast<size_t>(z * columns_ + x)] = static_cast<float>(p[0] * 256 + p[1]) / 65535.0f * size.y;
    }
  if (!splatmap.empty()) {
    auto s = LoadImageFile(Assets::Root() + "/" + splatmap, &err);
    if (!s) {
      // Does not return: a bad splat map is logged, but the heights still load and splat_ stays
      // empty, which the weight queries answer with layer 0.
      fail("splatmap: " + err);
    } else {
      splatWidth_ = s->width;
      splatHeight_ = s->height;
      splat_.resize(static_cast<size_t>(splatWidth_) * static_cast<size_t>(splatHeight_));
      for (int z = 0; z < splatHeight_; ++z)
        for (int x = 0; x < splatWidth_; ++x) {
          const uint8_t* p = s->At(x, z);
          glm::vec4 w(p[0], p[1], p[2], p[3]);
          const float sum = w.x + w.y + w.z + w.w;
          // Scales the four channels to sum to 1, so 255, 255, 0, 0 becomes 0.5, 0.5, 0, 0. A
          // texel of all zeros would divide by zero and counts as layer 0 instead.
          splat_[static_cast<size_t>(z * splatWidth_ + x)] = sum > 0 ? w / sum : glm::vec4(1, 0, 0, 0);
        }
    }
  }
  // The look: one heightfield mesh and a splat material of the terrain's own.
  auto mesh = std::make_shared<MeshAsset>();
  mesh->key = "{\"terrain\":\"" + gameObject().Path() + "/" + heightmap + "\"}";
  if (std::abs(size.z - size.x) > 1e-3f)
    Log::Warning("Terrain on \"" + gameObject().Path() + "\": size x and z differ; the mesh uses square cells of x");
  // The drawn mesh may skip samples: a software renderer cannot afford a
  // triangle per metre over a kilometre. The edges stay where they are.
  const int step = std::clamp(meshStep, 1, std::max(1, std::min(columns_, rows_) - 1));
  // A step that does not divide both sides would end the coarse grid short of the far edges, so
  // every sample is used then. With 257 samples and step 2, 256 cells become 128, giving 129
  // columns; with 256 samples, 255 is odd and the full mesh is built.
  if (step == 1 || (columns_ - 1) % step != 0 || (rows_ - 1) % step != 0) {
    mesh->data = MakeHeightfield(heights_, columns_, rows_, CellSize());
  } else {
    const int cols = (columns_ - 1) / step + 1, rows = (rows_ - 1) / step + 1;
    std::vector<float> coarse(static_cast<size_t>(cols) * static_cast<size_t>(rows));
    for (int z = 0; z < rows; ++z)
      for (int x = 0; x < cols; ++x)
        coarse[static_cast<size_t>(z * cols + x)] = heights_[static_cast<size_t>(z * step * columns_ + x * step)];
    // Cells grow by the same factor as their number shrinks, so the mesh covers the same ground.
    mesh->data = MakeHeightfield(coarse, cols, rows, CellSize() * static_cast<float>(step));
  }
  auto material = std::make_shared<SharedMaterial>();
  material->splatTexture = splatmap;
  material->layerColors = layerColors;
  material->layerTextures = layerTextures;
  material->textureScale = tiling;
  MeshRenderer* r = gameObject().GetComponent<MeshRenderer>();
  // An existing MeshRenderer is reused, and its mesh and material are replaced.
  if (!r) r = &gameObject().AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->material = material;
}

// Turns a world position into fractional sample indices and reports whether it lies on the grid,
// edges included. Only the object's position is subtracted, so its rotation and scale play no
// part. The depth follows from size.x and the row count, matching the square cells of the mesh.
// With size.x = 256 and 257 columns a cell is 1 m, and the object's own x maps to column 128.
bool Terrain::ToGrid(const glm::vec3& world, float& gx, float& gz) const {
  if (!loaded()) return false;
  const glm::vec3 local = world - transform().Position();
  gx = (local.x + size.x * 0.5f) / CellSize();
  gz = (local.z + size.x * 0.5f * static_cast<float>(rows_ - 1) / static_cast<float>(columns_ - 1)) / CellSize();
  return gx >= 0 && gz >= 0 && gx <= static_cast<float>(columns_ - 1) && gz <= static_cast<float>(rows_ - 1);
}

float Terrain::SampleHeight(const glm::vec3& world) const {
  float gx = 0, gz = 0;
  const float base = transform().Position().y;
  if (!ToGrid(world, gx, gz)) return base;
  // Capped at the second-last sample so that x0 + 1 and z0 + 1 stay in range. On the far edge of
  // 257 columns gx is 256, x0 becomes 255 and fx is 1, which reads the last sample exactly.
  const int x0 = std::min(static_cast<int>(gx), columns_ - 2), z0 = std::min(static_cast<int>(gz), rows_ - 2);
  const float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
  auto at = [&](int x, int z) { return heights_[static_cast<size_t>(z * columns_ + x)]; };
  const float a = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * fx;
  const float b = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * fx;
  // Blends along x on two rows, then between them along z. Corners 10, 20 and 30, 40 with fx 0.5
  // and fz 0.25 give a = 15, b = 35 and 20 above the base.
  return base + a + (b - a) * fz;
}

glm::vec3 Terrain::SampleNormal(const glm::vec3& world) const {
  const float d = CellSize();
  const float hx = SampleHeight(world + glm::vec3(d, 0, 0)) - SampleHeight(world - glm::vec3(d, 0, 0));
  const float hz = SampleHeight(world + glm::vec3(0, 0, d)) - SampleHeight(world - glm::vec3(0, 0, d));
  // The heights are taken one cell to either side, so the run is 2 * d. Ground rising 1 m per
  // metre in x with d = 1 gives hx = 2 and a normal of about (-0.71, 0.71, 0).
  return glm::normalize(glm::vec3(-hx, 2.0f * d, -hz));
}

glm::vec4 Terrain::AlphamapAt(int x, int z) const {
  if (splat_.empty()) return {1, 0, 0, 0};
  x = std::clamp(x, 0, splatWidth_ - 1);
  z = std::clamp(z, 0, splatHeight_ - 1);
  return splat_[static_cast<size_t>(z * splatWidth_ + x)];
}

glm::vec4 Terrain::SplatWeights(const glm::vec3& world) const {
  float gx = 0, gz = 0;
  if (!ToGrid(world, gx, gz) || splat_.empty()) return {1, 0, 0, 0};
  const float u = gx / static_cast<float>(columns_ - 1), v = gz / static_cast<float>(rows_ - 1);
  // The splat map may have another resolution than the heights, so the position goes through 0..1
  // and picks the nearest texel without blending. Halfway across a 128 wide map is 63.5, which
  // rounds to column 64.
  return AlphamapAt(static_cast<int>(std::lround(u * static_cast<float>(splatWidth_ - 1))),
                    static_cast<int>(std::lround(v * static_cast<float>(splatHeight_ - 1))));
}

}  // namespace dm
