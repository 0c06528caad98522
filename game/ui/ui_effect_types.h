#pragma once
namespace dm::game {
// Registers the small components that animate panels and buttons.
void RegisterUiEffectTypes();
}  // namespace dm::game
