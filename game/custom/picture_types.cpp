#include "game/custom/custom_types.h"

namespace dm::game {
void RegisterPictureTypes() {}
}  // namespace dm::game
