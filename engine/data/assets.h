#pragma once
// Where the game's data files live: scenes under scenes/NAME.scene and
// resources (prefabs) under resources/PATH.prefab, below one asset root.
#include <string>

namespace dm {

class Assets {
 public:
  static void SetRoot(std::string root);
  static const std::string& Root();
  static std::string ScenePath(const std::string& sceneName);
  static std::string ResourcePath(const std::string& resourcePath);
};

}  // namespace dm
