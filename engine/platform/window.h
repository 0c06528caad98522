#pragma once
// The game window and its OpenGL 3.3 core context (SDL2 underneath).
//
// Contract:
//  - Window::Create either returns a window whose GL context is current on the calling thread,
//    or an error text saying what failed (SDL init, window, context, GL version).
//  - With no display the offscreen driver is chosen automatically (see display_env.h); such a
//    window has a GL context but nothing shows on screen.
//  - Headless windows make no SDL window and no GL context at all: PollEvents returns nothing,
//    SwapBuffers does nothing, HasGl() is false.
//  - F11 toggles desktop fullscreen inside PollEvents (the key event is still delivered).

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/events.h"

namespace dm {

struct WindowOptions {
  std::string title = "Dunmoravel";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;  // desktop fullscreen
  bool vsync = true;
  bool highDpi = true;
  bool headless = false;  // no window, no GL
};

class Window {
 public:
  // Returns nullptr and fills *error when the window or context cannot be made.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error);

  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drains pending platform events into `out` (appends). Returns false once a quit was asked.
  bool PollEvents(std::vector<Event>& out);

  void SwapBuffers();
  // The desktop's screen saver and sleep (held off while the game asks).
  void AllowScreenSaver(bool allow);
  bool HasAccelerometer() const;
  void SetFullscreen(bool on);
  bool IsFullscreen() const;
  void SetTitle(const std::string& title);
  void SetVsync(bool on);
  // Starts/stops text input events (on-screen keyboards on touch devices).
  void SetTextInput(bool on);

  int Width() const;  // window units
  int Height() const;
  int DrawableWidth() const;  // framebuffer pixels (differs on high-DPI screens)
  int DrawableHeight() const;

  bool IsHeadless() const;
  bool IsOffscreen() const;  // SDL offscreen driver: GL works, nothing is shown
  bool HasGl() const;
  bool QuitRequested() const;
  // "OpenGL 4.5 (Core Profile) Mesa ..." as reported by the driver; empty when headless.
  const std::string& GlVersion() const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace dm
