#pragma once
// Effects drawn under a graphic (Image or Text) on the same object: a Shadow
// adds one copy moved by effectDistance, an Outline four copies moved by
// (+-x, +-y). Copies take effectColor, with their alpha times the graphic's.
// Distances are in reference pixels, y up. A disabled effect draws nothing.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace dm {

class Shadow final : public Component {
  DM_COMPONENT(Shadow)
 public:
  static void Register(TypeBuilder<Shadow>& t);
  glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance{1.0f, -1.0f};
};

class Outline final : public Component {
  DM_COMPONENT(Outline)
 public:
  static void Register(TypeBuilder<Outline>& t);
  glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance{1.0f, -1.0f};
};

}  // namespace dm
