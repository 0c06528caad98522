#include "engine/platform/display_env.h"

#include <cstdlib>
#include <cstring>

namespace dm {

namespace {
bool IsSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] != '\0';
}
}  // namespace

bool NoDisplayAvailable() { return !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"); }

bool ChooseVideoDriver() {
  if (IsSet("SDL_VIDEODRIVER")) return std::strcmp(std::getenv("SDL_VIDEODRIVER"), "offscreen") == 0;
  if (!NoDisplayAvailable()) return false;
  // Without this SDL tries wayland first and prints an error before falling back.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  return true;
}

}  // namespace dm
