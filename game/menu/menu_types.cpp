#include "game/menu/menu_types.h"

#include "game/menu/game_play_ui_controller.h"

namespace dm::game {
void RegisterMenuTypes() { TypeRegistry::Instance().Register<GamePlayUIController>(); }
}  // namespace dm::game
