#pragma once
// What scene files say about looks, as shared CPU-side data: materials
// (shared, so changing one colour changes every user, as traffic lamps
// need), meshes (primitive shapes, or glTF models by path) and render
// textures that cameras draw into. The render system turns them into GPU
// objects on first use; without a renderer (headless) they stay data.
//
// In scene files:
//   "material": "materials/Asphalt"            assets/materials/Asphalt.material
//   "material": {"color": [1, 0, 0, 1], "emission": [1, 0.2, 0, 1]}   described in place; every
//                                       place with the same description shares it
//   "mesh": {"box": [2, 1, 4]} | {"cylinder": [0.5, 2]} | {"sphere": 0.5} | {"capsule": [0.5, 2]}
//         | {"plane": [10, 10]} | {"roundedBox": [1, 1, 1, 0.1]} | {"wheel": {"radius": 0.5, "width": 0.35}}
//         | "models/truck.glb"
//   "targetTexture": {"name": "LeftMirror", "size": [256, 256]}
#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/field_traits.h"
#include "engine/render/mesh_data.h"

namespace dm {

struct SharedMaterial {
  std::string name;  // the asset name, or "" for a material of its own
  glm::vec4 color{1.0f};
  glm::vec4 emission{0.0f, 0.0f, 0.0f, 1.0f};
  float emissionStrength = 1.0f;
  std::string texture;  // an image under assets/, "" for none
  glm::vec2 textureScale{1.0f};
  bool unlit = false;
  bool transparent = false;
  bool doubleSided = false;
  bool castShadows = true;
  bool receiveShadows = true;
  float specular = 0.15f;
  // Splat-mapped ground: when set, the splat picture's RGBA weights blend
  // four layers (colour times an optional texture tiled by textureScale).
  std::string splatTexture;
  std::array<glm::vec4, 4> layerColors{glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f)};
  std::array<std::string, 4> layerTextures{};
};
using MaterialRef = std::shared_ptr<SharedMaterial>;

struct MeshAsset {
  std::string key;        // what the file said, so equal shapes share one mesh
  MeshData data;          // for primitives
  std::string modelPath;  // for glTF models: the file under assets/
};
using MeshRef = std::shared_ptr<const MeshAsset>;

struct RenderTexture {
  std::string name;
  int width = 256, height = 256;
};
using RenderTextureRef = std::shared_ptr<RenderTexture>;

class GraphicsAssets {
 public:
  // Loads assets/NAME.material once; null with the reason in `error`.
  static MaterialRef Material(const std::string& name, std::string& error);
  static std::string MaterialFromJson(const nlohmann::json& j, SharedMaterial& out);
  static nlohmann::json MaterialToJson(const SharedMaterial& m);
  // A mesh from its description (see above), shared by equal descriptions.
  static MeshRef Mesh(const nlohmann::json& j, std::string& error);
  // The render texture of that name, made on first use.
  static RenderTextureRef Texture(const std::string& name, int width, int height);
  static RenderTextureRef FindTexture(const std::string& name);
  static void Clear();
};

template <>
struct FieldTraits<MaterialRef> {
  static constexpr FieldKind kind = FieldKind::Other;
  static nlohmann::json Get(const MaterialRef& v);
  static std::string Set(MaterialRef& v, const nlohmann::json& j, const RefResolver&);
};
template <>
struct FieldTraits<MeshRef> {
  static constexpr FieldKind kind = FieldKind::Other;
  static nlohmann::json Get(const MeshRef& v) { return v ? nlohmann::json::parse(v->key) : nlohmann::json(); }
  static std::string Set(MeshRef& v, const nlohmann::json& j, const RefResolver&);
};
template <>
struct FieldTraits<RenderTextureRef> {
  static constexpr FieldKind kind = FieldKind::Other;
  static nlohmann::json Get(const RenderTextureRef& v);
  static std::string Set(RenderTextureRef& v, const nlohmann::json& j, const RefResolver&);
};

}  // namespace dm
