#pragma once
// A rectangle of colour or of a sprite on a UI object, optionally filled only
// in part (progress bars, radial timers). The colour shown is
// color * the state tint a Button sets on its target graphic.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/ui/sprite.h"

namespace dm {

// Horizontal/Vertical: fillOrigin 0 keeps the left/bottom part, 1 the
// right/top part. Radial360: fillOrigin 0..3 starts at the bottom, right,
// top or left and sweeps clockwise.
enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

class Image final : public Component {
  DM_COMPONENT(Image)
 public:
  static void Register(TypeBuilder<Image>& t);

  SpriteRef sprite;  // null: plain colour
  glm::vec4 color{1.0f};
  float fillAmount = 1.0f;  // 0..1, used when fillMethod is not None
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;
  bool raycastTarget = true;

  // Set by a Button that uses this image as its target graphic.
  glm::vec4 tint{1.0f};
  glm::vec4 DisplayedColor() const { return color * tint; }
  // Sizes the object's RectTransform to the sprite's pixel size (no sprite:
  // nothing changes).
  void SetNativeSize();
};

}  // namespace dm
