/*
 * Turns a resource path into live prefab copies. The first request for a path reads and parses its
 * file into a shared cache, and later copies are built from that document. Building leaves a copy
 * dormant, and the public calls wake it as their last step.
 */
#include "engine/data/resources.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/scene_file.h"

namespace dm {

namespace {
struct Cached {
  bool ok = false;
  nlohmann::json doc;
  std::string error;
};
std::map<std::string, Cached>& Cache() {
  static std::map<std::string, Cached> cache;
  return cache;
}

// Failed reads are kept too, so a file added later stays unknown until ClearCache. Map entries
// don't move when others are added, so the returned reference holds until that call.
const Cached& Get(const std::string& path) {
  auto it = Cache().find(path);
  if (it != Cache().end()) return it->second;
  Cached c;
  c.ok = ReadJsonFile(Assets::ResourcePath(path), c.doc, c.error);
  return Cache().emplace(path, std::move(c)).first->second;
}
}  // namespace

bool Resources::Exists(const std::string& path) { return Get(path).ok; }

namespace {
// A dormant copy with its fields set, or null with the reason logged.
GameObject* BuildCopy(const std::string& path, Transform* parent) {
  // A read error becomes the starting message; BuildPrefab fills it in only when the document was
  // readable.
  const Cached& c = Get(path);
  std::string error = c.error;
  GameObject* root = c.ok ? BuildPrefab(World::Current(), c.doc, Assets::ResourcePath(path), parent, error) : nullptr;
  if (!root) Log::Error("Resource \"" + path + "\": " + error);
  return root;
}
}  // namespace

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
  GameObject* root = BuildCopy(path, parent);
  if (root) World::Current().WakeHierarchy(*root);
  return root;
}

GameObject* Resources::Instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                                   Transform* parent) {
  GameObject* root = BuildCopy(path, parent);
  if (!root) return nullptr;
  // Placed before it wakes, so that Awake sees the final pose.
  root->transform().SetPosition(position);
  root->transform().SetRotation(rotation);
  World::Current().WakeHierarchy(*root);
  return root;
}

void Resources::ClearCache() { Cache().clear(); }

}  // namespace dm
