#pragma once
// Picks SDL's video driver from the environment before SDL starts.

namespace dm {

// True when neither DISPLAY nor WAYLAND_DISPLAY is set (a server, a CI runner, a test box).
bool NoDisplayAvailable();

// With no display and no SDL_VIDEODRIVER already chosen by the user, selects SDL's "offscreen"
// driver (EGL, GL 4.5 core on llvmpipe) so a GL context can still be made. Returns true when
// the offscreen driver is the one in use.
bool ChooseVideoDriver();

}  // namespace dm
