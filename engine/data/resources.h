#pragma once
// Prefabs by resource path ("Vehicles/Vehicle (1)"), read once and kept.
#include <string>

#include "engine/core/game_object.h"

namespace dm {

class Resources {
 public:
  // True when a prefab exists at that path (and parses).
  static bool Exists(const std::string& path);
  // A new live copy of the prefab (awake, under `parent` if given), or null
  // with the reason logged when the path names nothing or the file is bad.
  static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
  static GameObject* Instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                                 Transform* parent = nullptr);
  // Forgets the parsed files (tests that rewrite them).
  static void ClearCache();
};

}  // namespace dm
