#pragma once
// Materials are shared: items refer to one by handle, so editing it through
// Renderer::GetMaterial changes every item that uses it on the next frame.

#include <array>

#include "engine/render/render_types.h"

namespace dm {

struct Material {
  Colour colour{1.0f};           // main colour (sRGB); alpha < 1 only matters if transparent
  TextureHandle texture{};       // optional, multiplies the colour
  glm::vec2 textureScale{1.0f};  // uv tiling of `texture` (and of splat layers)
  Colour emission{0, 0, 0, 1};   // added after lighting, for lamps and screens (sRGB)
  float emissionStrength = 1.0f;
  bool unlit = false;        // colour * texture + emission, no sun, no shadows
  bool transparent = false;  // alpha blended, drawn after opaque items, no depth write
  bool doubleSided = false;
  bool castShadows = true;
  bool receiveShadows = true;
  float specular = 0.15f;  // strength of the sun highlight (quality >= 1)

  // Splat-mapped terrain: when `splatMap` is set, the RGBA weights of the splat map (over the
  // mesh's 0..1 uv) blend four layers, each a colour times an optional texture tiled by
  // `textureScale`. `colour` and `texture` are then unused.
  TextureHandle splatMap{};
  std::array<Colour, 4> layerColours{Colour(1.0f), Colour(1.0f), Colour(1.0f), Colour(1.0f)};
  std::array<TextureHandle, 4> layerTextures{};
};

}  // namespace dm
