/*
 * Builds object trees from JSON in two passes, so that a field can refer to an object that appears
 * later in the file. The first pass creates dormant objects and components and records which JSON
 * values belong to which component. The second sets those values through the type registry,
 * resolving paths from the scene's roots or the prefab's root. A nested prefab goes through both
 * passes on its own before the outer file's overrides are queued. Errors travel as exceptions up
 * to the two document-level functions, which turn them into a message. Scenes are woken here,
 * while a prefab is returned dormant.
 */
#include "engine/data/scene_file.h"

#include <algorithm>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/layers.h"
#include "engine/data/assets.h"
#include "engine/data/type_registry.h"

namespace dm {

namespace {

// A load error with its place: "file: object \"A/B\": component T: field \"f\": what".
struct LoadFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The file name is held by reference, so a Place must not outlive the string it was made from. The
// object path is updated as the object gets its real name.
struct Place {
  const std::string& file;
  std::string object;
  [[noreturn]] void Fail(const std::string& what) const {
    throw LoadFailure(file + ": object \"" + object + "\": " + what);
  }
};

// Resolves paths from the roots a file created (a scene) or from one root (a prefab).
class FileResolver : public RefResolver {
 public:
  FileResolver(World& world, GameObject* prefabRoot) : world_(world), prefabRoot_(prefabRoot) {}
  // With a prefab root, "." gives the root and "Body" is looked up beneath it, so two copies of
  // one prefab each find their own child. Without one, the path goes to the world.
  GameObject* Resolve(const std::string& path) const override {
    if (prefabRoot_) {
      if (path == ".") return prefabRoot_;
      Transform* t = prefabRoot_->transform().Find(path);
      return t ? &t->gameObject() : nullptr;
    }
    return world_.FindByPath(path);
  }

 private:
  World& world_;
  // Null means scene paths.
  GameObject* prefabRoot_;
};

// The values point into the parsed document rather than copying it, so that document must stay
// alive and unchanged until ApplyFields has run.
struct PendingFields {
  Component* component;
  const nlohmann::json* values;
  std::string objectPath;
};

// Whole numbers are accepted as well as fractions: [0, 90, 0] gives 0.0, 90.0, 0.0. Two or four
// entries, or a text among them, fail the load.
glm::vec3 ReadVec3(const nlohmann::json& v, const Place& at, const char* key) {
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    at.Fail(std::string("\"") + key + "\": expected [x, y, z], got " + v.dump());
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Call Build for every object first and ApplyFields once afterwards; Build alone leaves the
// components with their default field values.
class Builder {
 public:
  Builder(World& world, const std::string& file) : world_(world), file_(file) {}

  // Creates the object (or the prefab instance) with its children, dormant.
  GameObject& Build(const nlohmann::json& o, Transform* parent, const std::string& parentPath, int depth) {
    // Until the object exists its place is written with a question mark, such as "Canvas/?" for a
    // child of Canvas.
    Place at{file_, parentPath.empty() ? "?" : parentPath + "/?"};
    // Roots start at 0, and both children and prefab contents add 1, so depth 64 still builds and
    // 65 fails. This also ends the recursion when a prefab contains itself.
    if (depth > 64) at.Fail("objects nested more than 64 deep");
    if (!o.is_object()) at.Fail("expected an object, got " + o.dump().substr(0, 80));
    // A prefab instance may leave out its name and then keeps the one from the prefab file.
    if (!o.contains("name") || !o["name"].is_string()) {
      if (!o.contains("prefab")) at.Fail("every object needs a \"name\" text");
    }
    GameObject* go = nullptr;
    if (o.contains("prefab")) {
      // The instance is complete before the keys below are read, so a position or tag given here
      // replaces the one from the prefab's root.
      go = &Instance(o, parent, at, depth);
    } else {
      go = &world_.CreateDormant(o["name"].get<std::string>(), parent);
    }
    at.object = go->Path();
    // The JSON library keeps object keys sorted by name, not in file order, so "children" is
    // handled before "components" and "name". No branch may count on the order in which the file
    // lists them.
    for (auto it = o.begin(); it != o.end(); ++it) {
      const std::string& key = it.key();
      const nlohmann::json& v = it.value();
      if (key == "name") {
        if (!v.is_string()) at.Fail("\"name\": expected a text");
        go->SetName(v.get<std::string>());
        // An instance may just have been renamed, so later errors must use the new path.
        at.object = go->Path();
      } else if (key == "tag") {
        if (!v.is_string()) at.Fail("\"tag\": expected a text");
        go->SetTag(v.get<std::string>());
      } else if (key == "layer") {
        // Stays -1 for a value that is neither an integer nor a text, so the range check below
        // rejects it along with numbers such as 32.
        int layer = -1;
        if (v.is_number_integer()) layer = v.get<int>();
        if (v.is_string()) layer = Layers::NameToLayer(v.get<std::string>());
        if (layer < 0 || layer > 31) at.Fail("\"layer\": unknown layer " + v.dump());
        go->SetLayer(layer);
      } else if (key == "active") {
        if (!v.is_boolean()) at.Fail("\"active\": expected true or false");
        go->SetActive(v.get<bool>());
      } else if (key == "position") {
        go->transform().SetLocalPosition(ReadVec3(v, at, "position"));
      } else if (key == "rotation") {
        go->transform().SetLocalEulerAngles(ReadVec3(v, at, "rotation"));
      } else if (key == "scale") {
        go->transform().SetLocalScale(ReadVec3(v, at, "scale"));
      } else if (key == "components") {
        if (!v.is_array()) at.Fail("\"components\": expected an array");
        // On a prefab instance these are added to the components the prefab brought along.
        for (const nlohmann::json& c : v) AddComponent(*go, c, at);
      } else if (key == "children") {
        if (!v.is_array()) at.Fail("\"children\": expected an array");
        for (const nlohmann::json& c : v) Build(c, &go->transform(), go->Path(), depth + 1);
      } else if (key == "prefab" || key == "overrides" || key == "comment") {
        // handled by Instance, or a note for the reader
      } else {
        at.Fail("unknown key \"" + key + "\"");
      }
    }
    return *go;
  }

  // Sets every recorded field, resolving references against `resolver`.
  void ApplyFields(const RefResolver& resolver) {
    // Entries run in the order they were recorded, so when two set the same field the later one
    // wins.
    for (const PendingFields& p : pending_) {
      // The type comes from the component itself, because the values of an override carry no
      // "type" key.
      const TypeInfo* type = TypeRegistry::Instance().Find(p.component->TypeName());
      for (auto it = p.values->begin(); it != p.values->end(); ++it) {
        if (it.key() == "type" || it.key() == "enabled" || it.key() == "comment") continue;
        const std::string where =
            "component " + std::string(p.component->TypeName()) + ": field \"" + it.key() + "\": ";
        const FieldInfo* f = type ? type->Field(it.key()) : nullptr;
        if (!f) throw LoadFailure(file_ + ": object \"" + p.objectPath + "\": " + where + "unknown field");
        // A class-wide value is shared by all objects of the type, so a single object's entry may
        // not change it.
        if (f->isStatic)
          throw LoadFailure(file_ + ": object \"" + p.objectPath + "\": " + where + "is class-wide, not set in files");
        // The setter reports success as an empty text and otherwise says what was wrong with the
        // value.
        const std::string err = f->set(p.component, it.value(), resolver);
        if (!err.empty()) throw LoadFailure(file_ + ": object \"" + p.objectPath + "\": " + where + err);
      }
    }
    pending_.clear();
  }

  std::vector<GameObject*> nestedPrefabs;  // instances to which overrides apply

 private:
  void AddComponent(GameObject& go, const nlohmann::json& c, const Place& at) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      at.Fail("a component needs a \"type\" text, got " + c.dump().substr(0, 80));
    const std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    // Types registered only for class-wide members have no create function and can't be attached
    // to an object.
    if (!type || !type->create) at.Fail("unknown component type \"" + typeName + "\"");
    Component& comp = go.AddComponent(type->create());
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean()) at.Fail("component " + typeName + ": \"enabled\": expected true or false");
      comp.SetEnabled(c["enabled"].get<bool>());
    }
    // Only the addresses are recorded; the values are set once the whole tree stands.
    pending_.push_back({&comp, &c, go.Path()});
  }

  // Builds the prefab named by the entry and queues the entry's overrides. The remaining keys of
  // the entry are left to Build, which called this.
  GameObject& Instance(const nlohmann::json& o, Transform* parent, const Place& at, int depth) {
    if (!o["prefab"].is_string()) at.Fail("\"prefab\": expected a resource path");
    const std::string path = o["prefab"].get<std::string>();
    const std::string prefabFile = Assets::ResourcePath(path);
    auto doc = std::make_shared<nlohmann::json>();
    std::string error;
    if (!ReadJsonFile(prefabFile, *doc, error)) at.Fail("prefab \"" + path + "\": " + error);
    keepAlive_.push_back(doc);
    // The prefab is built and resolved on its own; then this file's overrides apply.
    Builder inner(world_, prefabFile);
    GameObject& root = inner.Build(*doc, parent, parent ? parent->gameObject().Path() : "", depth + 1);
    FileResolver own(world_, &root);
    // References inside the prefab file must resolve from its own root, so they are settled here,
    // before the outer file's resolver comes into play.
    inner.ApplyFields(own);
    if (o.contains("overrides")) {
      const nlohmann::json& ov = o["overrides"];
      if (!ov.is_object()) at.Fail("\"overrides\": expected { \"child/path\": { \"Type\": { \"field\": value } } }");
      for (auto it = ov.begin(); it != ov.end(); ++it) {
        // The key is a path inside the prefab, with "." for its root. References within the
        // override's values are different: they are resolved later, from the outer file's roots.
        GameObject* target = own.Resolve(it.key());
        if (!target) at.Fail("override: the prefab \"" + path + "\" has no object \"" + it.key() + "\"");
        if (!it.value().is_object()) at.Fail("override \"" + it.key() + "\": expected { \"Type\": { ... } }");
        for (auto ct = it.value().begin(); ct != it.value().end(); ++ct) {
          Component* comp = target->GetComponent(ct.key());
          if (!comp) at.Fail("override \"" + it.key() + "\": no component " + ct.key());
          if (!ct.value().is_object())
            at.Fail("override \"" + it.key() + "\": " + ct.key() + ": expected field values");
          // For "Body": {"MeshRenderer": {"color": [1, 0, 0, 1]}} this records one entry for
          // Body's MeshRenderer. It is applied after the prefab's own values and so replaces them.
          pending_.push_back({comp, &ct.value(), target->Path()});
        }
      }
    }
    return root;
  }

  World& world_;
  // A reference, so the string given to the constructor must outlive the builder.
  const std::string& file_;
  std::vector<PendingFields> pending_;
  std::vector<std::shared_ptr<nlohmann::json>> keepAlive_;
};

// Removes whatever a failed load left behind: the roots that were not there before.
void RemoveNewRoots(World& world, const std::vector<GameObject*>& before) {
  for (GameObject* r : world.Roots())
    if (std::find(before.begin(), before.end(), r) == before.end()) world.DestroyImmediate(*r);
}

}  // namespace

// On failure `out` keeps its former value, since it is assigned only after a complete parse.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the file";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    // The third argument makes the parser throw on bad input, which is where the position in the
    // message comes from.
    out = nlohmann::json::parse(ss.str(), nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    error = path + ": " + e.what();
    return false;
  }
  return true;
}

bool LoadSceneFile(World& world, const std::string& file, std::string& error) {
  nlohmann::json doc;
  if (!ReadJsonFile(file, doc, error)) return false;
  return LoadSceneDocument(world, doc, file, error);
}

bool LoadSceneDocument(World& world, const nlohmann::json& doc, const std::string& file, std::string& error) {
  std::vector<GameObject*> roots;
  // A copy taken before anything is built; on failure, roots missing from it are the ones this
  // load created.
  const std::vector<GameObject*> before = world.Roots();
  try {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      throw LoadFailure(file + ": a scene file is { \"objects\": [ ... ] }");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "comment")
        throw LoadFailure(file + ": unknown key \"" + it.key() + "\"");
    Builder builder(world, file);
    for (const nlohmann::json& o : doc["objects"]) roots.push_back(&builder.Build(o, nullptr, "", 0));
    FileResolver resolver(world, nullptr);
    // Runs after the last object is built, so the first object may refer to the last.
    builder.ApplyFields(resolver);
  } catch (const std::exception& e) {
    error = e.what();
    RemoveNewRoots(world, before);
    return false;
  }
  // Waking waits until all fields are set. Code run by one root as it wakes may destroy another,
  // so each is checked just before its turn.
  for (GameObject* r : roots)
    if (!r->IsDestroyed()) world.WakeHierarchy(*r);
  return true;
}

// The whole document is one object, built at depth 0. Its fields are already set when it is
// returned, so the caller can still move it before waking it.
GameObject* BuildPrefab(World& world, const nlohmann::json& doc, const std::string& file, Transform* parent,
                        std::string& error) {
  GameObject* root = nullptr;
  const std::vector<GameObject*> before = world.Roots();
  try {
    Builder builder(world, file);
    root = &builder.Build(doc, parent, parent ? parent->gameObject().Path() : "", 0);
    FileResolver resolver(world, root);
    builder.ApplyFields(resolver);
  } catch (const std::exception& e) {
    error = e.what();
    if (root && root->transform().Parent()) world.DestroyImmediate(*root);
    RemoveNewRoots(world, before);
    return nullptr;
  }
  return root;
}

}  // namespace dm
