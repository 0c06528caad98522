#pragma once
// A picture to show: pixels (RGBA, rows top first) with their size. The
// renderer uploads it on first use.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace dm {

struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};
using SpriteRef = std::shared_ptr<Sprite>;

// Shows a sprite on its object.
class SpriteRenderer : public Component {
  DM_COMPONENT(SpriteRenderer)
 public:
  static void Register(TypeBuilder<SpriteRenderer>& t);
  SpriteRef sprite;
  glm::vec4 color{1.0f};
};

}  // namespace dm
