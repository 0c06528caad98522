/*
 * Turns JSON descriptions of materials, meshes and render textures into shared objects, and turns
 * them back for saving. The FieldTraits functions are the way in for component fields: Set passes
 * the JSON to GraphicsAssets, which looks in a process-wide map before it builds anything, so
 * users of the same name or description hold the same pointer. Errors travel as text, and an empty
 * string means success. Materials and meshes enter their maps only once complete, so a failed one
 * is tried afresh at the next request.
 */
#include "engine/graphics/graphics_assets.h"

#include <map>

#include "engine/data/assets.h"
#include "engine/data/scene_file.h"
#include "engine/render/primitives.h"

namespace dm {

namespace {
std::map<std::string, MaterialRef>& Materials() {
  static std::map<std::string, MaterialRef> m;
  return m;
}
std::map<std::string, MeshRef>& Meshes() {
  static std::map<std::string, MeshRef> m;
  return m;
}
std::map<std::string, RenderTextureRef>& Textures() {
  static std::map<std::string, RenderTextureRef> m;
  return m;
}

// Needs exactly n numbers. On failure `out` may be partly written: [1, 2, "x"] stores 1 and 2
// before returning false, so callers read into a local array and use it only on success.
bool ReadVec(const nlohmann::json& j, int n, float* out) {
  if (!j.is_array() || j.size() != static_cast<size_t>(n)) return false;
  for (int i = 0; i < n; ++i) {
    if (!j[static_cast<size_t>(i)].is_number()) return false;
    out[i] = j[static_cast<size_t>(i)].get<float>();
  }
  return true;
}
}  // namespace

// Applies the keys on top of what `m` already holds, so absent keys keep their values. An error
// stops at the offending key with the earlier ones already applied; callers therefore fill a new
// material and drop it on failure.
std::string GraphicsAssets::MaterialFromJson(const nlohmann::json& j, SharedMaterial& m) {
  if (!j.is_object()) return "expected a material object, got " + j.dump();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const nlohmann::json& v = it.value();
    const std::string bad = "material \"" + k + "\": unexpected value " + v.dump();
    if (k == "color" || k == "emission") {
      float c[4];
      if (!ReadVec(v, 4, c)) return bad + " (expected [r, g, b, a])";
      (k == "color" ? m.color : m.emission) = {c[0], c[1], c[2], c[3]};
    } else if (k == "textureScale") {
      float s[2];
      if (!ReadVec(v, 2, s)) return bad + " (expected [u, v])";
      m.textureScale = {s[0], s[1]};
    } else if (k == "texture") {
      if (!v.is_string()) return bad;
      m.texture = v.get<std::string>();
    } else if (k == "emissionStrength" || k == "specular") {
      if (!v.is_number()) return bad;
      (k == "specular" ? m.specular : m.emissionStrength) = v.get<float>();
    } else if (k == "unlit" || k == "transparent" || k == "doubleSided" || k == "castShadows" ||
               k == "receiveShadows") {
      if (!v.is_boolean()) return bad;
      // The last arm needs no test: the condition above lets in just these five names, so what
      // remains is receiveShadows.
      bool& f = k == "unlit"         ? m.unlit
                : k == "transparent" ? m.transparent
                : k == "doubleSided" ? m.doubleSided
                : k == "castShadows" ? m.castShadows
                                     : m.receiveShadows;
      f = v.get<bool>();
    } else if (k != "comment") {
      // Unknown keys are refused so that a misspelt one is reported instead of silently doing
      // nothing; "comment" may hold anything.
      return "material: unknown key \"" + k + "\"";
    }
  }
  return {};
}

nlohmann::json GraphicsAssets::MaterialToJson(const SharedMaterial& m) {
  // The JSON library reads a list of pairs that each start with a string as an object, while the
  // inner lists of four numbers become arrays.
  return {{"color", {m.color.r, m.color.g, m.color.b, m.color.a}},
          {"emission", {m.emission.r, m.emission.g, m.emission.b, m.emission.a}},
          {"unlit", m.unlit},
          {"transparent", m.transparent}};
}

MaterialRef GraphicsAssets::Material(const std::string& name, std::string& error) {
  auto it = Materials().find(name);
  if (it != Materials().end()) return it->second;
  nlohmann::json doc;
  if (!ReadJsonFile(Assets::Root() + "/" + name + ".material", doc, error)) return nullptr;
  auto m = std::make_shared<SharedMaterial>();
  // The name makes FieldTraits<MaterialRef>::Get save this material as a reference to its asset
  // and not as a description.
  m->name = name;
  error = MaterialFromJson(doc, *m);
  if (!error.empty()) {
    error = Assets::Root() + "/" + name + ".material: " + error;
    return nullptr;
  }
  Materials()[name] = m;
  return m;
}

MeshRef GraphicsAssets::Mesh(const nlohmann::json& j, std::string& error) {
  // The dumped text is the identity of a mesh, so sharing goes by spelling: {"sphere": 1} and
  // {"sphere": 1.0} dump differently and give two meshes.
  const std::string key = j.dump();
  auto it = Meshes().find(key);
  if (it != Meshes().end()) return it->second;
  auto mesh = std::make_shared<MeshAsset>();
  mesh->key = key;
  float v[4];
  if (j.is_string()) {
    // Only the path is kept; the model is not opened here, so a wrong path raises no error at this
    // point.
    mesh->modelPath = j.get<std::string>();
  } else if (!j.is_object() || j.size() != 1) {
    error = "expected a mesh such as {\"box\": [1, 1, 1]} or \"models/name.glb\", got " + j.dump();
    return nullptr;
  } else {
    const std::string shape = j.begin().key();
    const nlohmann::json& a = j.begin().value();
    // Each arm tests the shape's name and its arguments together, so a known shape with the wrong
    // arguments, such as {"box": [1, 2]}, falls through to the error at the end.
    if (shape == "box" && ReadVec(a, 3, v)) {
      mesh->data = MakeBox({v[0], v[1], v[2]});
    } else if (shape == "plane" && ReadVec(a, 2, v)) {
      mesh->data = MakePlane({v[0], v[1]});
    } else if (shape == "cylinder" && ReadVec(a, 2, v)) {
      mesh->data = MakeCylinder(v[0], v[1]);
    } else if (shape == "sphere" && a.is_number()) {
      mesh->data = MakeSphere(a.get<float>());
    } else if (shape == "capsule" && ReadVec(a, 2, v)) {
      mesh->data = MakeCapsule(v[0], v[1]);
    } else if (shape == "roundedBox" && ReadVec(a, 4, v)) {
      mesh->data = MakeRoundedBox({v[0], v[1], v[2]}, v[3]);
    } else if (shape == "wheel" && a.is_object()) {
      WheelShape w;
      // Keys left out keep the defaults of WheelShape.
      if (a.contains("radius")) w.radius = a["radius"].get<float>();
      if (a.contains("width")) w.width = a["width"].get<float>();
      if (a.contains("rimRadius")) w.rimRadius = a["rimRadius"].get<float>();
      mesh->data = MakeWheel(w);
    } else {
      error = "unknown or malformed mesh " + j.dump();
      return nullptr;
    }
  }
  Meshes()[key] = mesh;
  return mesh;
}

RenderTextureRef GraphicsAssets::Texture(const std::string& name, int width, int height) {
  // The map's operator[] adds a null entry for a new name, which the next line fills. The size
  // counts only then: asking for a 256 x 256 texture again at 512 x 512 returns the 256 one.
  auto& t = Textures()[name];
  if (!t) t = std::make_shared<RenderTexture>(RenderTexture{name, width, height});
  return t;
}

RenderTextureRef GraphicsAssets::FindTexture(const std::string& name) {
  auto it = Textures().find(name);
  return it == Textures().end() ? nullptr : it->second;
}

// Drops only the maps' own references. Objects still held elsewhere live on, and the next request
// for the same name or description makes a new, separate object.
void GraphicsAssets::Clear() {
  Materials().clear();
  Meshes().clear();
  Textures().clear();
}

nlohmann::json FieldTraits<MaterialRef>::Get(const MaterialRef& v) {
  if (!v) return nullptr;
  return v->name.empty() ? GraphicsAssets::MaterialToJson(*v) : nlohmann::json(v->name);
}

std::string FieldTraits<MaterialRef>::Set(MaterialRef& v, const nlohmann::json& j, const RefResolver&) {
  if (j.is_null()) {
    v = nullptr;
    return {};
  }
  std::string error;
  if (j.is_string()) {
    // A failed load leaves the field null, whereas a bad description further down returns before
    // `v` is touched.
    v = GraphicsAssets::Material(j.get<std::string>(), error);
    return error;
  }
  // Equal descriptions share one material, as named ones do: that is what
  // lets the renderer draw all their users in one batch.
  static std::map<std::string, MaterialRef> inlineMaterials;
  // The library keeps object keys sorted, so the order in which a description lists them does not
  // matter to the match.
  const std::string key = j.dump();
  auto it = inlineMaterials.find(key);
  if (it != inlineMaterials.end()) {
    v = it->second;
    return {};
  }
  auto own = std::make_shared<SharedMaterial>();
  error = GraphicsAssets::MaterialFromJson(j, *own);
  if (!error.empty()) return error;
  inlineMaterials[key] = own;
  v = own;
  return {};
}

std::string FieldTraits<MeshRef>::Set(MeshRef& v, const nlohmann::json& j, const RefResolver&) {
  if (j.is_null()) {
    v = nullptr;
    return {};
  }
  std::string error;
  // On an error Mesh returns null, so the field loses its former mesh.
  v = GraphicsAssets::Mesh(j, error);
  return error;
}

nlohmann::json FieldTraits<RenderTextureRef>::Get(const RenderTextureRef& v) {
  return v ? nlohmann::json{{"name", v->name}, {"size", {v->width, v->height}}} : nlohmann::json();
}

std::string FieldTraits<RenderTextureRef>::Set(RenderTextureRef& v, const nlohmann::json& j, const RefResolver&) {
  if (j.is_null()) {
    v = nullptr;
    return {};
  }
  float s[2] = {256, 256};
  if (j.is_string()) {
    v = GraphicsAssets::Texture(j.get<std::string>(), 256, 256);
    return {};
  }
  // The order of the tests matters: the name must be known to exist before j["name"] is read, and
  // ReadVec must have filled `s` before its range is checked. Without "size", `s` stays at 256 x
  // 256. Fractions are cut off below, so 300.7 becomes 300.
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string() ||
      (j.contains("size") && !ReadVec(j["size"], 2, s)) || s[0] < 1 || s[1] < 1 || s[0] > 4096 || s[1] > 4096)
    return "expected {\"name\": text, \"size\": [w, h]} (1 to 4096 pixels), got " + j.dump();
  v = GraphicsAssets::Texture(j["name"].get<std::string>(), static_cast<int>(s[0]), static_cast<int>(s[1]));
  return {};
}

}  // namespace dm
