/*
 * Binds the colour and distance of both effects to the same two field names in the type registry.
 */
#include "engine/ui/ui_effects.h"

namespace dm {

void Shadow::Register(TypeBuilder<Shadow>& t) {
  t.Field("effectColor", &Shadow::effectColor);
  t.Field("effectDistance", &Shadow::effectDistance);
}

void Outline::Register(TypeBuilder<Outline>& t) {
  t.Field("effectColor", &Outline::effectColor);
  t.Field("effectDistance", &Outline::effectDistance);
}

}  // namespace dm
