#include "engine/ui/sprite.h"

namespace dm {

void SpriteRenderer::Register(TypeBuilder<SpriteRenderer>& t) { t.Field("color", &SpriteRenderer::color); }

}  // namespace dm
