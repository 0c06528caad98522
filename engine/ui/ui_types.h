#pragma once
// Registers the UI toolkit's component types with the type registry.
namespace dm {
void RegisterUiTypes();
}
