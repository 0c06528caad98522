#pragma once
namespace dm::game {
// Registers the main menu's types (the menu controller, the job search, the
// notification markers).
void RegisterMenuTypes();
}  // namespace dm::game
