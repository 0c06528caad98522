/*
 * Passes the type builder on to RegisterSettings; the two other methods have empty bodies.
 */
#include "game/menu/game_play_ui_controller.h"

namespace dm::game {

void GamePlayUIController::Register(TypeBuilder<GamePlayUIController>& t) { RegisterSettings(t); }

void GamePlayUIController::UpdateCash() {}
void GamePlayUIController::PlayerImageFromGallery(SpriteRef) {}

}  // namespace dm::game
