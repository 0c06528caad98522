/*
 * Turns platform events into one process-wide snapshot of input that static getters read.
 * InputSystem queues events as they arrive; its BeginFrame first clears last frame's edges and
 * deltas, then feeds the queue in order, each event going through std::visit to an Apply overload
 * that edits the state. Held keys, buttons, positions and controllers carry over from frame to
 * frame, while edges, drag and scroll add up only within one. Named axes are worked out from that
 * state on each GetAxis call.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace dm {

namespace {

constexpr size_t kKeys = static_cast<size_t>(Key::Slash) + 1;
constexpr size_t kButtons = 5;
constexpr float kPixelsToAxis = 0.1f;

struct ControllerState {
  std::array<bool, static_cast<size_t>(ControllerButton::Other) + 1> buttons{};
  std::array<float, static_cast<size_t>(ControllerAxis::Other) + 1> axes{};
};

struct State {
  std::array<bool, kKeys> keys{}, keysDown{}, keysUp{};
  std::array<bool, kButtons> buttons{}, buttonsDown{}, buttonsUp{};
  glm::vec2 mouse{0.0f};
  glm::vec2 dragDelta{0.0f};
  float scroll = 0.0f;
  std::vector<Touch> touches;
  // -1 means fewer than two touches, so there is no distance to compare with.
  float lastPinch = -1.0f;
  std::map<int, ControllerState> controllers;
  glm::vec3 acceleration{0.0f, 0.0f, -1.0f};
  bool hasAccelerometer = false;
  int width = 1280, height = 720;
};

// Built on first call, so start-up order does not matter; no lock guards it, so callers must share
// one thread.
State& S() {
  static State state;
  return state;
}

// Clamps values past the end to the last slot, so a lookup stays inside the arrays.
size_t KeyIndex(Key k) { return std::min(static_cast<size_t>(k), kKeys - 1); }
size_t ButtonIndex(MouseButton b) { return std::min(static_cast<size_t>(b), kButtons - 1); }

float PinchDistance(const State& s) {
  if (s.touches.size() < 2) return -1.0f;
  return glm::length(s.touches[0].position - s.touches[1].position);
}

bool AnyButtonHeld(const State& s) {
  return std::any_of(s.buttons.begin(), s.buttons.end(), [](bool b) { return b; });
}

// Needs an overload for each alternative of Event, even those it ignores, or std::visit does not
// compile.
struct Apply {
  State& s;
  void operator()(const KeyEvent& e) {
    const size_t i = KeyIndex(e.key);
    if (e.key == Key::Unknown || e.repeat) return;
    // Edges are set only on a real change and not cleared here: a key pressed and released within
    // one frame leaves both keysDown and keysUp true with keys false.
    if (e.down && !s.keys[i]) s.keysDown[i] = true;
    if (!e.down && s.keys[i]) s.keysUp[i] = true;
    s.keys[i] = e.down;
  }
  void operator()(const MouseButtonEvent& e) {
    const size_t i = ButtonIndex(e.button);
    // Window y grows downwards; with height 720, an event at y 20 is stored as 700.
    s.mouse = {e.x, static_cast<float>(s.height) - e.y};
    if (e.down && !s.buttons[i]) s.buttonsDown[i] = true;
    if (!e.down && s.buttons[i]) s.buttonsUp[i] = true;
    s.buttons[i] = e.down;
  }
  void operator()(const MouseMoveEvent& e) {
    s.mouse = {e.x, static_cast<float>(s.height) - e.y};
    if (AnyButtonHeld(s)) s.dragDelta += glm::vec2(e.dx, -e.dy);
  }
  void operator()(const MouseWheelEvent& e) { s.scroll += e.dy; }
  void operator()(const TouchEvent& e) {
    // Touch coordinates are fractions of the window: (0.25, 0.25) at 1280x720 becomes (320, 540).
    const glm::vec2 pos{e.x * static_cast<float>(s.width), (1.0f - e.y) * static_cast<float>(s.height)};
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
    if (e.phase == TouchPhase::Down) {
      if (it == s.touches.end()) s.touches.push_back({e.finger, pos, glm::vec2(0.0f), TouchPhase::Down});
      // Restarts the pinch measurement, so a second finger landing far away does not count as a
      // zoom.
      s.lastPinch = PinchDistance(s);
      return;
    }
    if (it == s.touches.end()) return;
    const glm::vec2 delta = pos - it->position;
    it->deltaPosition += delta;
    it->position = pos;
    it->phase = e.phase;
    if (e.phase == TouchPhase::Move) {
      if (s.touches.size() == 1) s.dragDelta += delta;
      const float pinch = PinchDistance(s);
      // The first two touches set the pinch: spreading them by 50 pixels adds 5 to scroll, which
      // GetAxis reports as 0.5.
      if (pinch >= 0.0f && s.lastPinch >= 0.0f) s.scroll += (pinch - s.lastPinch) * 0.1f;
      s.lastPinch = pinch;
    }
  }
  void operator()(const TextInputEvent&) {}
  void operator()(const ControllerButtonEvent& e) {
    // Indexing creates the entry, so a controller that sends input counts as connected even
    // without an added event.
    s.controllers[e.controller]
        .buttons[std::min(static_cast<size_t>(e.button), static_cast<size_t>(ControllerButton::Other))] = e.down;
  }
  void operator()(const ControllerAxisEvent& e) {
    s.controllers[e.controller]
        .axes[std::min(static_cast<size_t>(e.axis), static_cast<size_t>(ControllerAxis::Other))] = e.value;
  }
  void operator()(const ControllerDeviceEvent& e) {
    if (e.added)
      s.controllers[e.controller];
    else
      s.controllers.erase(e.controller);
  }
  void operator()(const ResizeEvent& e) {
    s.width = e.width;
    s.height = e.height;
  }
  void operator()(const AccelerometerEvent& e) {
    s.acceleration = {e.x, e.y, e.z};
    s.hasAccelerometer = true;
  }
  void operator()(const QuitEvent&) {}
};

// Opposite keys cancel to 0, and GetAxis then falls back to the stick.
float KeyAxis(Key negA, Key negB, Key posA, Key posB) {
  float v = 0.0f;
  if (Input::GetKey(negA) || Input::GetKey(negB)) v -= 1.0f;
  if (Input::GetKey(posA) || Input::GetKey(posB)) v += 1.0f;
  return v;
}

// Order must follow the Key values, because KeyName and KeyFromName convert between index and enum
// directly; the assert below checks only the count.
constexpr const char* kKeyNames[] = {
    "Unknown", "A",        "B",         "C",          "D",        "E",         "F",       "G",        "H",    "I",
    "J",       "K",        "L",         "M",          "N",        "O",         "P",       "Q",        "R",    "S",
    "T",       "U",        "V",         "W",          "X",        "Y",         "Z",       "0",        "1",    "2",
    "3",       "4",        "5",         "6",          "7",        "8",         "9",       "Up",       "Down", "Left",
    "Right",   "Space",    "Enter",     "Escape",     "Tab",      "Backspace", "Delete",  "Insert",   "Home", "End",
    "PageUp",  "PageDown", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "F1",   "F2",
    "F3",      "F4",       "F5",        "F6",         "F7",       "F8",        "F9",      "F10",      "F11",  "F12",
    "Minus",   "Equals",   "Comma",     "Period",     "Slash"};
static_assert(std::size(kKeyNames) == kKeys, "one name per key");

}  // namespace

Key KeyFromName(std::string_view name) {
  for (size_t i = 1; i < kKeys; ++i)
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  return Key::Unknown;
}

const char* KeyName(Key key) { return kKeyNames[KeyIndex(key)]; }

bool Input::GetKey(Key key) { return S().keys[KeyIndex(key)]; }
bool Input::GetKeyDown(Key key) { return S().keysDown[KeyIndex(key)]; }
bool Input::GetKeyUp(Key key) { return S().keysUp[KeyIndex(key)]; }
glm::vec2 Input::MousePosition() { return S().mouse; }
bool Input::GetMouseButton(MouseButton b) { return S().buttons[ButtonIndex(b)]; }
bool Input::GetMouseButtonDown(MouseButton b) { return S().buttonsDown[ButtonIndex(b)]; }
bool Input::GetMouseButtonUp(MouseButton b) { return S().buttonsUp[ButtonIndex(b)]; }
const std::vector<Touch>& Input::Touches() { return S().touches; }
bool Input::ControllerConnected() { return !S().controllers.empty(); }

bool Input::GetControllerButton(ControllerButton button) {
  for (auto& [id, c] : S().controllers)
    if (c.buttons[static_cast<size_t>(button)]) return true;
  return false;
}

float Input::GetControllerAxis(ControllerAxis axis) {
  float best = 0.0f;  // the controller pushed furthest speaks
  for (auto& [id, c] : S().controllers) {
    const float v = c.axes[static_cast<size_t>(axis)];
    // Compares magnitude but keeps the sign: 0.3 and -0.8 give -0.8. On a tie the lower controller
    // id wins.
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

glm::vec3 Input::Acceleration() { return S().acceleration; }
bool Input::HasAccelerometer() { return S().hasAccelerometer; }

float Input::GetAxis(std::string_view name) {
  const State& s = S();
  if (name == "Mouse X") return s.dragDelta.x * kPixelsToAxis;
  if (name == "Mouse Y") return s.dragDelta.y * kPixelsToAxis;
  if (name == "Mouse ScrollWheel") return s.scroll * 0.1f;
  constexpr float kDeadZone = 0.15f;
  auto stick = [&](ControllerAxis a, float sign) {
    const float v = GetControllerAxis(a) * sign;
    // Cut off without rescaling, so the output jumps from 0 straight to 0.15 at the edge.
    return std::fabs(v) < kDeadZone ? 0.0f : v;
  };
  if (name == "Horizontal") {
    const float k = KeyAxis(Key::A, Key::Left, Key::D, Key::Right);
    return k != 0.0f ? k : stick(ControllerAxis::LeftX, 1.0f);
  }
  if (name == "Vertical") {
    const float k = KeyAxis(Key::S, Key::Down, Key::W, Key::Up);
    return k != 0.0f ? k : stick(ControllerAxis::LeftY, -1.0f);  // stick up is negative
  }
  return 0.0f;
}

void Input::SetScreenSize(int width, int height) {
  S().width = width;
  S().height = height;
}

int Input::ScreenWidth() { return S().width; }
int Input::ScreenHeight() { return S().height; }

void Input::Feed(const Event& event) { std::visit(Apply{S()}, event); }

void Input::SetAcceleration(const glm::vec3& g, bool present) {
  S().acceleration = g;
  S().hasAccelerometer = present;
}

void Input::BeginFrame() {
  State& s = S();
  s.keysDown.fill(false);
  s.keysUp.fill(false);
  s.buttonsDown.fill(false);
  s.buttonsUp.fill(false);
  s.dragDelta = glm::vec2(0.0f);
  s.scroll = 0.0f;
  // Fingers that lifted last frame are gone; the rest start the frame still.
  s.touches.erase(
      std::remove_if(s.touches.begin(), s.touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Up; }),
      s.touches.end());
  for (Touch& t : s.touches) {
    t.deltaPosition = glm::vec2(0.0f);
    if (t.phase == TouchPhase::Down) t.phase = TouchPhase::Move;
  }
  // Measured again after the erase, so a lifted finger either drops the distance to -1 or leaves a
  // new first pair to set it.
  s.lastPinch = PinchDistance(s);
}

// Also puts the screen size back to 1280x720; events still queued in an InputSystem stay there.
void Input::Reset() { S() = State{}; }

void InputSystem::BeginFrame() {
  // Must come before the feed, or the new events' edges and deltas would be wiped before a
  // component saw them.
  Input::BeginFrame();
  for (const Event& e : pending_) Input::Feed(e);
  pending_.clear();
}

}  // namespace dm
