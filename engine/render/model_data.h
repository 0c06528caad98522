#pragma once
// CPU-side models read from glTF 2.0 files (.gltf with embedded or side-by-side buffers, or
// .glb): every triangle primitive of the default scene becomes a part with its node transform,
// base colour (converted to sRGB like our material colours) and base colour image.

#include <optional>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/mesh_data.h"
#include "engine/render/render_types.h"

namespace dm {

struct ModelMeshPart {
  std::string name;  // "<node>/<mesh>#<primitive>"
  MeshData mesh;
  glm::mat4 transform{1.0f};  // node -> model
  Colour baseColour{1.0f};    // sRGB
  int image = -1;             // index into ModelData::images, -1 for none
  bool doubleSided = false;
  bool blend = false;  // alphaMode BLEND
};

struct ModelData {
  std::vector<ModelMeshPart> parts;
  std::vector<PixelImage> images;
};

// nullopt and *error ("<path>: <what>") when the file cannot be read or holds no triangles.
std::optional<ModelData> LoadGltfModel(const std::string& path, std::string* error);

}  // namespace dm
