#pragma once
// Registers every game type with the type registry, once, at start-up.
namespace dm::game {
void RegisterGameTypes();
}
