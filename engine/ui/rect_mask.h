#pragma once
// Clips everything under its object (drawing and pointer hits) to the
// object's rectangle. Nested masks clip to the overlap.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace dm {

class RectMask final : public Component {
  DM_COMPONENT(RectMask)
 public:
  static void Register(TypeBuilder<RectMask>&) {}
};

}  // namespace dm
