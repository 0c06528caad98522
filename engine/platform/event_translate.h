#pragma once
// SDL event -> our event structs. Private to the platform layer (includes SDL).

#include <SDL.h>

#include <vector>

#include "engine/platform/events.h"

namespace dm::platform {

Key TranslateKey(SDL_Keycode key);
// Appends the translated event, if it is one we report.
void TranslateEvent(const SDL_Event& e, SDL_Window* window, std::vector<Event>& out);

}  // namespace dm::platform
