/*
 * Turns one SDL event into at most one of the engine's own event structs and appends it to the
 * caller's list. TranslateEvent switches on the SDL type, fills the matching struct and uses the
 * small lookup functions to map SDL's key, button, axis and modifier codes to engine enums. Event
 * types without a case leave the list as it was. No state is kept between calls, and the window is
 * consulted only for a resize.
 */
#include "engine/platform/event_translate.h"

#include <cstring>

namespace dm::platform {

Key TranslateKey(SDL_Keycode k) {
  // The three range mappings need consecutive values on both sides: SDLK_c is 2 past SDLK_a, so it
  // becomes Key::A + 2, which is Key::C. Inserting or reordering enumerators within the letters,
  // digits or function keys of Key would break this.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    // Both Enter keys share one name; the scancode in the KeyEvent still tells them apart.
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_INSERT:
      return Key::Insert;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftCtrl;
    case SDLK_RCTRL:
      return Key::RightCtrl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    case SDLK_MINUS:
      return Key::Minus;
    case SDLK_EQUALS:
      return Key::Equals;
    case SDLK_COMMA:
      return Key::Comma;
    case SDLK_PERIOD:
      return Key::Period;
    case SDLK_SLASH:
      return Key::Slash;
    default:
      return Key::Unknown;
  }
}

namespace {

MouseButton TranslateMouseButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    case SDL_BUTTON_X1:
      return MouseButton::X1;
    case SDL_BUTTON_X2:
      return MouseButton::X2;
    // SDL_BUTTON_LEFT has no case of its own and arrives here.
    default:
      return MouseButton::Left;
  }
}

ControllerButton TranslateControllerButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return ControllerButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return ControllerButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return ControllerButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return ControllerButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return ControllerButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return ControllerButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
      return ControllerButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return ControllerButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return ControllerButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return ControllerButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return ControllerButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return ControllerButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return ControllerButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return ControllerButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return ControllerButton::DpadRight;
    default:
      // The event carries no raw button number, so buttons that end up as Other cannot be told
      // apart later.
      return ControllerButton::Other;
  }
}

ControllerAxis TranslateControllerAxis(Uint8 a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return ControllerAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return ControllerAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return ControllerAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return ControllerAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return ControllerAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return ControllerAxis::TriggerRight;
    default:
      return ControllerAxis::Other;
  }
}

std::uint8_t TranslateMods(Uint16 m) {
  std::uint8_t out = 0;
  // Each KMOD mask covers the left and right key, so the side is lost: left Shift with right Ctrl
  // gives 1 | 2 = 3. Other modifiers, such as Caps Lock, are dropped.
  if (m & KMOD_SHIFT) out |= ModShift;
  if (m & KMOD_CTRL) out |= ModCtrl;
  if (m & KMOD_ALT) out |= ModAlt;
  return out;
}

}  // namespace

void TranslateEvent(const SDL_Event& e, SDL_Window* window, std::vector<Event>& out) {
  switch (e.type) {
    case SDL_QUIT: {
      out.emplace_back(QuitEvent{});
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      KeyEvent k;
      k.key = TranslateKey(e.key.keysym.sym);
      k.scancode = static_cast<int>(e.key.keysym.scancode);
      k.down = e.type == SDL_KEYDOWN;
      k.repeat = e.key.repeat != 0;
      k.mods = TranslateMods(e.key.keysym.mod);
      {
        out.emplace_back(k);
        return;
      }
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;  // touch arrives as touch
      MouseButtonEvent m;
      m.button = TranslateMouseButton(e.button.button);
      m.down = e.type == SDL_MOUSEBUTTONDOWN;
      m.x = static_cast<float>(e.button.x);
      m.y = static_cast<float>(e.button.y);
      m.clicks = e.button.clicks;
      {
        out.emplace_back(m);
        return;
      }
    }
    case SDL_MOUSEMOTION: {
      // SDL can also report a finger as a mouse; without this check one drag would yield both
      // touch and mouse moves.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      MouseMoveEvent m;
      m.x = static_cast<float>(e.motion.x);
      m.y = static_cast<float>(e.motion.y);
      m.dx = static_cast<float>(e.motion.xrel);
      m.dy = static_cast<float>(e.motion.yrel);
      {
        out.emplace_back(m);
        return;
      }
    }
    case SDL_MOUSEWHEEL: {
      MouseWheelEvent w;
      // With flipped (natural) scrolling SDL reports the values negated, so they are turned back:
      // a flipped y of -1 becomes dy = 1, and positive dy keeps its one meaning.
      float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      w.dx = sign * static_cast<float>(e.wheel.x);
      w.dy = sign * static_cast<float>(e.wheel.y);
      {
        out.emplace_back(w);
        return;
      }
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      TouchEvent t;
      t.phase = e.type == SDL_FINGERDOWN ? TouchPhase::Down
                : e.type == SDL_FINGERUP ? TouchPhase::Up
                                         : TouchPhase::Move;
      t.finger = static_cast<std::int64_t>(e.tfinger.fingerId);
      // Finger positions stay fractions of the window, unlike the mouse events, which are in
      // window coordinates.
      t.x = e.tfinger.x;
      t.y = e.tfinger.y;
      t.dx = e.tfinger.dx;
      t.dy = e.tfinger.dy;
      t.pressure = e.tfinger.pressure;
      {
        out.emplace_back(t);
        return;
      }
    }
    case SDL_TEXTINPUT: {
      TextInputEvent t;
      // Copies at most 31 bytes, and the array starts zeroed, so a terminator always remains for
      // Text(). A two-byte character gives n = 2 and leaves bytes[2] at zero.
      const std::size_t n = strnlen(e.text.text, t.bytes.size() - 1);
      std::memcpy(t.bytes.data(), e.text.text, n);
      out.emplace_back(t);
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      ControllerButtonEvent c;
      c.controller = static_cast<int>(e.cbutton.which);
      c.button = TranslateControllerButton(e.cbutton.button);
      c.down = e.type == SDL_CONTROLLERBUTTONDOWN;
      {
        out.emplace_back(c);
        return;
      }
    }
    case SDL_CONTROLLERAXISMOTION: {
      ControllerAxisEvent c;
      c.controller = static_cast<int>(e.caxis.which);
      c.axis = TranslateControllerAxis(e.caxis.axis);
      // SDL's range is lopsided, -32768 to 32767. Dividing by 32767 makes full positive exactly 1,
      // but -32768 would come out just below -1, hence the clamp on the next line.
      float v = static_cast<float>(e.caxis.value) / 32767.0f;
      c.value = v < -1.0f ? -1.0f : v;
      {
        out.emplace_back(c);
        return;
      }
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // For an added device SDL passes the device index, the number SDL_GameControllerOpen takes,
      // not the instance id that the button, axis and removal events carry.
      out.emplace_back(ControllerDeviceEvent{static_cast<int>(e.cdevice.which), true});
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      out.emplace_back(ControllerDeviceEvent{static_cast<int>(e.cdevice.which), false});
      return;
    }
    case SDL_WINDOWEVENT:
      // SDL sends this for size changes made by the user and by the program alike.
      // SDL_WINDOWEVENT_RESIZED follows it for outside changes, so handling that too would report
      // the same change twice.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        ResizeEvent r;
        // Sizes are read from the window because the SDL event lacks the drawable size: a 1280 by
        // 720 window at double density has a 2560 by 1440 drawable. Several queued resizes
        // therefore all report the size at the time of translation.
        SDL_GetWindowSize(window, &r.width, &r.height);
        SDL_GL_GetDrawableSize(window, &r.drawableWidth, &r.drawableHeight);
        {
          out.emplace_back(r);
          return;
        }
      }
      return;
    default:
      return;
  }
}

}  // namespace dm::platform
