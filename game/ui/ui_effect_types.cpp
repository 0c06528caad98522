#include "game/ui/ui_effect_types.h"

namespace dm::game {
void RegisterUiEffectTypes() {}
}  // namespace dm::game
