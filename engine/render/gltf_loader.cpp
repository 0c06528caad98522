/*
 * Turns a glTF file into ModelData: a flat list of triangle parts, each with its own world
 * transform, plus RGBA images. LoadGltfModel parses the file, converts the images, then walks the
 * node tree. Loader::Node multiplies matrices down the tree and passes mesh primitives to
 * Loader::Primitive, which reads vertex data through AccessorReader and appends a part. Images
 * must come first, because Primitive resolves textures through imageMap. A failing primitive
 * stores its message in Loader::error, and the false result travels up until the whole load is
 * abandoned.
 */
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/model_data.h"

namespace dm {

namespace {

// Reads component `c` of element `i` of an accessor as float (normalised integers to 0..1).
class AccessorReader {
 public:
  // An early return leaves data_ null, so callers must test Ok() before Float or Index, which
  // check nothing themselves. acc_ may already be set by then, so Count() can be non-zero on a
  // reader that is not Ok.
  AccessorReader(const tinygltf::Model& m, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m.accessors.size()) return;
    acc_ = &m.accessors[static_cast<std::size_t>(index)];
    if (acc_->bufferView < 0) return;
    const tinygltf::BufferView& view = m.bufferViews[static_cast<std::size_t>(acc_->bufferView)];
    const tinygltf::Buffer& buf = m.buffers[static_cast<std::size_t>(view.buffer)];
    components_ = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(acc_->type));
    componentSize_ = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(acc_->componentType));
    if (components_ <= 0 || componentSize_ <= 0) return;
    stride_ = static_cast<std::size_t>(acc_->ByteStride(view));
    const std::size_t start = view.byteOffset + acc_->byteOffset;
    // The last element needs only its own bytes, not a full stride: 3 float vec3 values at stride
    // 32 need 2 * 32 + 12 = 76 bytes past start. The end must fit both the buffer and the view.
    const std::size_t need =
        acc_->count == 0 ? 0
                         : start + stride_ * (acc_->count - 1) + static_cast<std::size_t>(components_ * componentSize_);
    if (need > buf.data.size() || need > view.byteOffset + view.byteLength) return;
    data_ = buf.data.data() + start;
  }
  bool Ok() const { return data_ != nullptr; }
  std::size_t Count() const { return acc_ ? acc_->count : 0; }
  int Components() const { return components_; }

  float Float(std::size_t i, int c) const {
    const unsigned char* p = data_ + i * stride_ + static_cast<std::size_t>(c * componentSize_);
    switch (acc_->componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        // memcpy, because a byte pointer into the file data carries no alignment promise for a
        // float.
        std::memcpy(&f, p, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        // A byte of 128 reads as about 0.502 when normalised and as 128 otherwise.
        return static_cast<float>(*p) / (acc_->normalized ? 255.0f : 1.0f);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return static_cast<float>(v) / (acc_->normalized ? 65535.0f : 1.0f);
      }
      default:
        return 0.0f;
    }
  }

  // Indices stay integers throughout, since a float cannot hold every whole number above 2^24.
  std::uint32_t Index(std::size_t i) const {
    const unsigned char* p = data_ + i * stride_;
    switch (acc_->componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return *p;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
      }
      default:
        return 0;
    }
  }

 private:
  const tinygltf::Accessor* acc_ = nullptr;
  const unsigned char* data_ = nullptr;
  std::size_t stride_ = 0;
  int components_ = 0;
  int componentSize_ = 0;
};

glm::mat4 NodeMatrix(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    glm::mat4 m;
    // glTF and glm both store matrices column by column, so the 16 values copy straight across.
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
    return m;
  }
  // A component the node does not give stays the identity.
  glm::mat4 t(1.0f), r(1.0f), s(1.0f);
  if (n.translation.size() == 3)
    t[3] = glm::vec4(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                     static_cast<float>(n.translation[2]), 1.0f);
  // glTF stores quaternions as x, y, z, w, while this glm constructor takes w first.
  if (n.rotation.size() == 4)
    r = glm::mat4_cast(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                 static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
  if (n.scale.size() == 3)
    s = glm::scale(glm::mat4(1.0f), glm::vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                                              static_cast<float>(n.scale[2])));
  // Scale acts first and translation last: with scale 2 and translation (5, 0, 0), the point (1,
  // 0, 0) lands at (7, 0, 0).
  return t * r * s;
}

// A plain 2.2 power approximates the sRGB curve: 0.5 becomes about 0.73. Negative input is clamped
// because pow would give NaN; values above 1 are not clamped.
float LinearToSrgb(double v) { return std::pow(static_cast<float>(std::max(v, 0.0)), 1.0f / 2.2f); }

struct Loader {
  // Both references are borrowed, so the parsed model and the path must outlive the loader.
  const tinygltf::Model& model;
  const std::string& path;
  ModelData out;
  std::vector<int> imageMap;  // gltf image index -> ModelData::images index
  std::string error;

  // Appends one part, or returns true without one for a skipped mode. On false, error is set and
  // nothing was appended.
  bool Primitive(const tinygltf::Primitive& prim, const glm::mat4& transform, const std::string& name) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;  // lines/points: skip
    auto attr = [&](const char* key) {
      auto it = prim.attributes.find(key);
      return it == prim.attributes.end() ? -1 : it->second;
    };
    AccessorReader pos(model, attr("POSITION"));
    if (!pos.Ok() || pos.Components() != 3) {
      error = path + ": " + name + ": POSITION accessor missing or unreadable";
      return false;
    }
    ModelMeshPart part;
    part.name = name;
    // Positions stay in mesh space and the matrix travels beside them, so a mesh used by two nodes
    // yields separate parts with different transforms.
    part.transform = transform;
    MeshData& m = part.mesh;
    for (std::size_t i = 0; i < pos.Count(); ++i)
      m.positions.emplace_back(pos.Float(i, 0), pos.Float(i, 1), pos.Float(i, 2));
    // Missing or short UV data is padded with zeros, which keeps uvs as long as positions.
    AccessorReader uv(model, attr("TEXCOORD_0"));
    for (std::size_t i = 0; i < pos.Count(); ++i)
      m.uvs.push_back(uv.Ok() && i < uv.Count() ? glm::vec2(uv.Float(i, 0), uv.Float(i, 1)) : glm::vec2(0.0f));
    AccessorReader col(model, attr("COLOR_0"));
    // Colours are all or nothing: a count mismatch drops them. Alpha skips the curve because it is
    // not a light value.
    if (col.Ok() && col.Count() == pos.Count())
      for (std::size_t i = 0; i < pos.Count(); ++i)
        m.colours.emplace_back(LinearToSrgb(col.Float(i, 0)), LinearToSrgb(col.Float(i, 1)),
                               LinearToSrgb(col.Float(i, 2)), col.Components() == 4 ? col.Float(i, 3) : 1.0f);
    if (prim.indices >= 0) {
      AccessorReader idx(model, prim.indices);
      if (!idx.Ok()) {
        error = path + ": " + name + ": index accessor unreadable";
        return false;
      }
      for (std::size_t i = 0; i < idx.Count(); ++i) m.indices.push_back(idx.Index(i));
    } else {
      // Without an index accessor the vertices are used in order, so 0, 1, 2 form the first
      // triangle.
      for (std::size_t i = 0; i < pos.Count(); ++i) m.indices.push_back(static_cast<std::uint32_t>(i));
    }
    AccessorReader nor(model, attr("NORMAL"));
    if (nor.Ok() && nor.Count() == pos.Count()) {
      for (std::size_t i = 0; i < pos.Count(); ++i) {
        glm::vec3 n(nor.Float(i, 0), nor.Float(i, 1), nor.Float(i, 2));
        const float len = glm::length(n);
        // Normals are rescaled to unit length; one too short to have a usable direction becomes
        // straight up.
        m.normals.push_back(len > 1e-6f ? n / len : glm::vec3(0, 1, 0));
      }
    } else {
      // No normals: accumulate face normals (smooth over shared vertices).
      m.normals.assign(m.positions.size(), glm::vec3(0.0f));
      // Each cross product is twice its triangle's area long, so large faces weigh more at shared
      // vertices. The t + 2 test leaves out an incomplete last triangle.
      for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        // Indices come from the file and Validate has not run yet, so they are checked before
        // being used as subscripts.
        if (a >= m.positions.size() || b >= m.positions.size() || c >= m.positions.size()) continue;
        const glm::vec3 f = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        m.normals[a] += f;
        m.normals[b] += f;
        m.normals[c] += f;
      }
      for (glm::vec3& n : m.normals) n = glm::length(n) > 1e-12f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    }
    const std::string problem = m.Validate();
    if (!problem.empty()) {
      error = path + ": " + name + ": " + problem;
      return false;
    }
    if (prim.material >= 0 && static_cast<std::size_t>(prim.material) < model.materials.size()) {
      const tinygltf::Material& mat = model.materials[static_cast<std::size_t>(prim.material)];
      const std::vector<double>& f = mat.pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4)
        part.baseColour = Colour(LinearToSrgb(f[0]), LinearToSrgb(f[1]), LinearToSrgb(f[2]), static_cast<float>(f[3]));
      part.doubleSided = mat.doubleSided;
      part.blend = mat.alphaMode == "BLEND";
      const int tex = mat.pbrMetallicRoughness.baseColorTexture.index;
      if (tex >= 0 && static_cast<std::size_t>(tex) < model.textures.size()) {
        // The texture names a source image, and imageMap turns that into an index in
        // ModelData::images, or -1 if the image was unusable.
        const int source = model.textures[static_cast<std::size_t>(tex)].source;
        if (source >= 0 && static_cast<std::size_t>(source) < imageMap.size())
          part.image = imageMap[static_cast<std::size_t>(source)];
      }
    }
    out.parts.push_back(std::move(part));
    return true;
  }

  bool Node(int index, const glm::mat4& parent, int depth) {
    // Bad indices and nodes below depth 64 are passed over without an error. The limit also ends a
    // chain of nodes that loops back on itself.
    if (index < 0 || static_cast<std::size_t>(index) >= model.nodes.size() || depth > 64) return true;
    const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(index)];
    const glm::mat4 world = parent * NodeMatrix(node);
    if (node.mesh >= 0 && static_cast<std::size_t>(node.mesh) < model.meshes.size()) {
      const tinygltf::Mesh& mesh = model.meshes[static_cast<std::size_t>(node.mesh)];
      // The part name carries the position within the mesh, for example "Body/Cube#0", so error
      // messages point at one primitive.
      for (std::size_t p = 0; p < mesh.primitives.size(); ++p)
        if (!Primitive(mesh.primitives[p], world, node.name + "/" + mesh.name + "#" + std::to_string(p))) return false;
    }
    for (int child : node.children)
      if (!Node(child, world, depth + 1)) return false;
    return true;
  }
};

}  // namespace

std::optional<ModelData> LoadGltfModel(const std::string& path, std::string* error) {
  tinygltf::TinyGLTF gltf;
  tinygltf::Model model;
  std::string err, warn;
  // The length test keeps size() - 4 from wrapping round on a short path.
  const bool binary = path.size() >= 4 &&
                      (path.compare(path.size() - 4, 4, ".glb") == 0 || path.compare(path.size() - 4, 4, ".GLB") == 0);
  const bool ok =
      binary ? gltf.LoadBinaryFromFile(&model, &err, &warn, path) : gltf.LoadASCIIFromFile(&model, &err, &warn, path);
  if (!ok) {
    if (error) *error = path + ": " + (err.empty() ? "cannot read glTF file" : err);
    return std::nullopt;
  }
  Loader loader{model, path, {}, {}, {}};
  for (const tinygltf::Image& img : model.images) {
    // The exact size test matters most: it keeps the copy loop below inside img.image.
    if (img.width <= 0 || img.height <= 0 || img.width > kMaxImageSide || img.height > kMaxImageSide || img.bits != 8 ||
        (img.component != 3 && img.component != 4) ||
        img.image.size() != static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) *
                                static_cast<std::size_t>(img.component)) {
      loader.imageMap.push_back(-1);  // unusable image: the part keeps its plain colour
      continue;
    }
    PixelImage out;
    out.width = img.width;
    out.height = img.height;
    out.rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    // Expands RGB to RGBA: for pixel 2 of a 3-component image, bytes 6 to 8 go to 8 to 10, and
    // byte 11 becomes 255, fully opaque.
    for (std::size_t i = 0, n = static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height); i < n; ++i)
      for (std::size_t c = 0; c < 4; ++c)
        out.rgba[i * 4 + c] = c < static_cast<std::size_t>(img.component)
                                  ? img.image[i * static_cast<std::size_t>(img.component) + c]
                                  : 255;
    // Every source image gets one entry, so positions match the glTF numbering: an unusable image
    // followed by a good one gives {-1, 0}.
    loader.imageMap.push_back(static_cast<int>(loader.out.images.size()));
    loader.out.images.push_back(std::move(out));
  }
  // A file that names no default scene uses scene 0.
  const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
  if (static_cast<std::size_t>(sceneIndex) < model.scenes.size()) {
    for (int n : model.scenes[static_cast<std::size_t>(sceneIndex)].nodes)
      if (!loader.Node(n, glm::mat4(1.0f), 0)) {
        if (error) *error = loader.error;
        return std::nullopt;
      }
  } else {
    // No scene: draw every node that is nobody's child.
    std::vector<bool> isChild(model.nodes.size(), false);
    // With node 0 the parent of 1, and 2 standing alone, the roots are 0 and 2; node 1 is then
    // reached through 0, not drawn twice.
    for (const tinygltf::Node& node : model.nodes)
      for (int c : node.children)
        if (c >= 0 && static_cast<std::size_t>(c) < isChild.size()) isChild[static_cast<std::size_t>(c)] = true;
    for (std::size_t n = 0; n < model.nodes.size(); ++n)
      if (!isChild[n] && !loader.Node(static_cast<int>(n), glm::mat4(1.0f), 0)) {
        if (error) *error = loader.error;
        return std::nullopt;
      }
  }
  // Reached when the nodes visited held nothing but skipped primitives or no meshes, which counts
  // as a failed load.
  if (loader.out.parts.empty()) {
    if (error) *error = path + ": no triangle meshes in the file";
    return std::nullopt;
  }
  // A member is not moved implicitly on return, so std::move avoids copying the vertex and image
  // data.
  return std::move(loader.out);
}

}  // namespace dm
