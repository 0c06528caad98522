#pragma once
// Layer names: 32 layers, a few named by the engine, the rest by the game.
#include <string>
#include <string_view>

namespace dm {

class Layers {
 public:
  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static void SetName(int layer, std::string name);
};

}  // namespace dm
