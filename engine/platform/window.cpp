/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into the engine's own
 * events. Create fills an Impl step by step and wraps it in a Window once the required steps have
 * succeeded; on failure the half-built Impl is destroyed and releases what it holds so far. A
 * headless Window keeps just its options, so methods that need SDL test the window or context
 * pointer first and then do nothing or answer with the requested size. PollEvents also maintains
 * the controller map and the quit flag, and passes what it does not handle in full to
 * TranslateEvent.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include <map>

#include "engine/platform/display_env.h"
#include "engine/platform/event_translate.h"

namespace dm {

struct Window::Impl {
  WindowOptions options;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool offscreen = false;
  // The last state SDL accepted, not the last one asked for; F11 toggles from it.
  bool fullscreen = false;
  // Set by SDL_QUIT and never cleared, so PollEvents keeps returning false from then on.
  bool quit = false;
  // Set once the video subsystem is up, so a headless window never makes the destructor stop SDL.
  bool sdlStarted = false;
  std::string glVersion;
  // Open controllers by instance id. The map owns the handles: each is closed on removal or in the
  // destructor.
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  SDL_Sensor* accelerometer = nullptr;

  // The context goes before the window it was made for, and the subsystems stop last because the
  // calls above still need them.
  ~Impl() {
    for (auto& [id, c] : controllers) SDL_GameControllerClose(c);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (accelerometer) SDL_SensorClose(accelerometer);
    if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here rather than in the header because deleting impl_ needs the complete Impl type.
Window::~Window() = default;

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  // After a failure impl goes out of scope in Create and its destructor undoes the steps done so
  // far. The SDL error text is already copied into what by then, so the cleanup cannot overwrite
  // it.
  auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
    if (error) *error = what;
    return nullptr;
  };
  // This comes before the size check, so a headless window accepts any width and height.
  if (options.headless) return std::unique_ptr<Window>(new Window(std::move(impl)));
  if (options.width <= 0 || options.height <= 0)
    return fail("window: width and height must be positive, got " + std::to_string(options.width) + "x" +
                std::to_string(options.height));

  // Must run before the video init below, because that is when SDL settles on a driver.
  impl->offscreen = ChooseVideoDriver();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("window: SDL video init failed: ") + SDL_GetError());
  impl->sdlStarted = true;
  // Controllers are optional: a failure here only means no controller events.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // So is the accelerometer (phones and tablets; most desktops have none).
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0)
    for (int i = 0; i < SDL_NumSensors(); ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
        // The first accelerometer listed is the one used. If it cannot be opened the pointer stays
        // null and HasAccelerometer reports false.
        impl->accelerometer = SDL_SensorOpen(i);
        break;
      }
  // Stops SDL from making mouse events out of touches, which would report one tap twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

  // SDL uses these attributes when it makes the window and the context, so they have to be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // The renderer draws into its own (multisampled) framebuffers; the window's needs none.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
  if (!impl->window) return fail(std::string("window: SDL_CreateWindow failed: ") + SDL_GetError());
  impl->fullscreen = options.fullscreen;

  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) return fail(std::string("window: OpenGL 3.3 core context failed: ") + SDL_GetError());
  int major = 0, minor = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
  // The version obtained is checked as well as the one requested: 3.2 fails on the minor number,
  // while 4.1 passes because the minor number counts only when major is 3.
  if (major < 3 || (major == 3 && minor < 3))
    return fail("window: got OpenGL " + std::to_string(major) + "." + std::to_string(minor) + ", need 3.3 core");
  // Acts on the current context, which SDL_GL_CreateContext has just made current. A driver that
  // refuses the interval does not make Create fail.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

  using GetStringFn = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlVersion = 0x1F02, kGlRenderer = 0x1F01;
  if (getString) {
    const unsigned char* v = getString(kGlVersion);
    const unsigned char* r = getString(kGlRenderer);
    // The driver owns both strings, so they are copied. Either may be null, which just leaves its
    // part out of the text.
    if (v) impl->glVersion = reinterpret_cast<const char*>(v);
    if (r) impl->glVersion += std::string(" on ") + reinterpret_cast<const char*>(r);
  }
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

bool Window::PollEvents(std::vector<Event>& out) {
  if (!impl_->window) return !impl_->quit;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
      // `which` is a device index here; open it and report the instance id used afterwards.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        impl_->controllers[id] = c;
        out.push_back(ControllerDeviceEvent{static_cast<int>(id), true});
      }
      // Skips TranslateEvent for an added controller, even when opening it failed.
      continue;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
      // For a removal, which is already the instance id, the key of the map. There is no continue,
      // so the event still reaches TranslateEvent after the handle is closed.
      auto it = impl_->controllers.find(e.cdevice.which);
      if (it != impl_->controllers.end()) {
        SDL_GameControllerClose(it->second);
        impl_->controllers.erase(it);
      }
    }
    if (e.type == SDL_SENSORUPDATE && impl_->accelerometer &&
        e.sensor.which == SDL_SensorGetInstanceID(impl_->accelerometer)) {
      // SDL reports metres per second squared; the division turns that into multiples of g, so
      // 9.80665 becomes 1.0.
      out.push_back(AccelerometerEvent{e.sensor.data[0] / SDL_STANDARD_GRAVITY, e.sensor.data[1] / SDL_STANDARD_GRAVITY,
                                       e.sensor.data[2] / SDL_STANDARD_GRAVITY});
      continue;
    }
    if (e.type == SDL_QUIT) impl_->quit = true;
    // The repeat test makes a held key toggle once instead of flickering between the modes.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) SetFullscreen(!impl_->fullscreen);
    platform::TranslateEvent(e, impl_->window, out);
  }
  return !impl_->quit;
}

void Window::AllowScreenSaver(bool allow) {
  if (!impl_->window) return;
  if (allow)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

bool Window::HasAccelerometer() const { return impl_->accelerometer != nullptr; }

void Window::SwapBuffers() {
  if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

void Window::SetFullscreen(bool on) {
  if (!impl_->window) return;
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) impl_->fullscreen = on;
}

bool Window::IsFullscreen() const { return impl_->fullscreen; }

void Window::SetTitle(const std::string& title) {
  if (impl_->window) SDL_SetWindowTitle(impl_->window, title.c_str());
}

void Window::SetVsync(bool on) {
  if (impl_->context) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::SetTextInput(bool on) {
  if (!impl_->window) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

int Window::Width() const {
  if (!impl_->window) return impl_->options.width;
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return w;
}

int Window::Height() const {
  if (!impl_->window) return impl_->options.height;
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return h;
}

// Can exceed Width: a 1280-unit window on a display with scale 2 has 2560 pixels across. Sizes for
// GL viewports belong to this pair of methods.
int Window::DrawableWidth() const {
  if (!impl_->window) return impl_->options.width;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::DrawableHeight() const {
  if (!impl_->window) return impl_->options.height;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

bool Window::IsHeadless() const { return impl_->options.headless; }
// False for a headless window too, since Create returns before it picks a driver.
bool Window::IsOffscreen() const { return impl_->offscreen; }
bool Window::HasGl() const { return impl_->context != nullptr; }
bool Window::QuitRequested() const { return impl_->quit; }
const std::string& Window::GlVersion() const { return impl_->glVersion; }

}  // namespace dm
