#include "engine/ui/ui_types.h"

#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace dm {

void RegisterUiTypes() {
  TypeRegistry::Instance().Register<Text>();
  TypeRegistry::Instance().Register<SpriteRenderer>();
}

}  // namespace dm
