#include "game/custom/custom_types.h"

namespace dm::game {
void RegisterShareTypes() {}
}  // namespace dm::game
