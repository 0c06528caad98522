/*
 * Builds the paths of scene and prefab files from one asset root shared by the whole process.
 */
#include "engine/data/assets.h"

namespace dm {

namespace {
// A function-local static is set up on first use, so other statics can ask for it during their own
// initialisation.
std::string& RootPath() {
#ifdef DM_ASSETS_DIR
  static std::string root = DM_ASSETS_DIR;
#else
  static std::string root = "assets";
#endif
  return root;
}
}  // namespace

void Assets::SetRoot(std::string root) { RootPath() = std::move(root); }
const std::string& Assets::Root() { return RootPath(); }
std::string Assets::ScenePath(const std::string& sceneName) { return RootPath() + "/scenes/" + sceneName + ".scene"; }
std::string Assets::ResourcePath(const std::string& resourcePath) {
  return RootPath() + "/resources/" + resourcePath + ".prefab";
}

}  // namespace dm
