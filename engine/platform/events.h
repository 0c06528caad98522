#pragma once
// Input and window events in our own small structs, translated from SDL by the window's
// event pump, so code above the platform layer never sees an SDL type.

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

namespace dm {

// Keys the game and its UI use by name. Anything else arrives as Key::Unknown with its
// scancode kept, so bindings can still tell keys apart.
enum class Key : std::uint16_t {
  Unknown,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Up,
  Down,
  Left,
  Right,
  Space,
  Enter,
  Escape,
  Tab,
  Backspace,
  Delete,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Minus,
  Equals,
  Comma,
  Period,
  Slash,
};

// Modifier bits on key events.
enum KeyMod : std::uint8_t { ModShift = 1, ModCtrl = 2, ModAlt = 4 };

struct KeyEvent {
  Key key = Key::Unknown;
  int scancode = 0;  // platform scancode, for keys without a name above
  bool down = false;
  bool repeat = false;    // auto-repeat while held
  std::uint8_t mods = 0;  // KeyMod bits
};

enum class MouseButton : std::uint8_t { Left, Middle, Right, X1, X2 };

struct MouseButtonEvent {
  MouseButton button = MouseButton::Left;
  bool down = false;
  float x = 0, y = 0;  // window pixels, origin top-left
  int clicks = 1;
};

struct MouseMoveEvent {
  float x = 0, y = 0;  // window pixels, origin top-left
  float dx = 0, dy = 0;
};

struct MouseWheelEvent {
  float dx = 0, dy = 0;  // positive dy: away from the user
};

enum class TouchPhase : std::uint8_t { Down, Move, Up };

struct TouchEvent {
  TouchPhase phase = TouchPhase::Down;
  std::int64_t finger = 0;  // stable id while the finger stays down
  float x = 0, y = 0;       // normalised 0..1 over the window, origin top-left
  float dx = 0, dy = 0;
  float pressure = 0;
};

// Fixed storage keeps Event trivially copyable (SDL hands text over in pieces of <= 32 bytes).
struct TextInputEvent {
  std::array<char, 32> bytes{};  // UTF-8, zero-terminated
  std::string_view Text() const { return std::string_view(bytes.data()); }
};

enum class ControllerButton : std::uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Other,
};

enum class ControllerAxis : std::uint8_t {
  LeftX,
  LeftY,
  RightX,
  RightY,
  TriggerLeft,
  TriggerRight,
  Other,
};

struct ControllerButtonEvent {
  int controller = 0;  // instance id
  ControllerButton button = ControllerButton::Other;
  bool down = false;
};

struct ControllerAxisEvent {
  int controller = 0;
  ControllerAxis axis = ControllerAxis::Other;
  float value = 0;  // sticks -1..1, triggers 0..1
};

struct ControllerDeviceEvent {
  int controller = 0;
  bool added = false;  // false: removed
};

// The drawable (framebuffer) size changed; on high-DPI screens it differs from the window size.
struct ResizeEvent {
  int width = 0, height = 0;                  // window units
  int drawableWidth = 0, drawableHeight = 0;  // framebuffer pixels
};

// The device's accelerometer, in g (x right, y up, z out of the screen).
struct AccelerometerEvent {
  float x = 0, y = 0, z = 0;
};

struct QuitEvent {};

using Event = std::variant<KeyEvent, MouseButtonEvent, MouseMoveEvent, MouseWheelEvent, TouchEvent, TextInputEvent,
                           ControllerButtonEvent, ControllerAxisEvent, ControllerDeviceEvent, ResizeEvent,
                           AccelerometerEvent, QuitEvent>;

}  // namespace dm
