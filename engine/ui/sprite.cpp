#include "engine/ui/sprite.h"

namespace dm {

void SpriteRenderer::Register(TypeBuilder<SpriteRenderer>& t) {
  t.Field("color", &SpriteRenderer::color);
  t.Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
}

}  // namespace dm
