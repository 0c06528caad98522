#pragma once
// SDL event -> our event structs. Private to the platform layer (includes SDL).

#include <SDL.h>

#include <optional>

#include "engine/platform/events.h"

namespace dm::platform {

Key TranslateKey(SDL_Keycode key);
std::optional<Event> TranslateEvent(const SDL_Event& e, SDL_Window* window);

}  // namespace dm::platform
