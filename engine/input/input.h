#pragma once
// What the player is pressing, touching and tilting, as components read it
// during a frame. The platform's events are fed in before the frame starts
// (Input::Feed); per-frame edges ("went down this frame") and deltas are
// cleared when the next frame's input begins.
//
// Named axes:
//   "Mouse X", "Mouse Y"    drag deltas this frame from a held mouse button
//                           or one finger, 0.1 per pixel (x right, y up)
//   "Mouse ScrollWheel"     wheel notches this frame times 0.1, or the
//                           change of a two-finger pinch (spreading is +)
//   "Horizontal", "Vertical" keyboard A/D and arrows, W/S and arrows, or the
//                           left stick of a game controller (-1..1)
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/events.h"

namespace dm {

struct Touch {
  int64_t fingerId = 0;
  glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Down;
};

// Key names as scripts and key bindings write them: "W", "Space", "Escape",
// "Up", "F11", "LeftShift", "1"... Key::Unknown for a name that is none.
Key KeyFromName(std::string_view name);
const char* KeyName(Key key);

class Input {
 public:
  // Keyboard.
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);  // went down this frame
  static bool GetKeyUp(Key key);    // went up this frame
  // Mouse: position in screen pixels, origin bottom-left.
  static glm::vec2 MousePosition();
  static bool GetMouseButton(MouseButton button);
  static bool GetMouseButtonDown(MouseButton button);
  static bool GetMouseButtonUp(MouseButton button);
  // Touches, in the order the fingers came down.
  static const std::vector<Touch>& Touches();
  static int TouchCount() { return static_cast<int>(Touches().size()); }
  // Game controllers: any connected one counts.
  static bool ControllerConnected();
  static bool GetControllerButton(ControllerButton button);
  static float GetControllerAxis(ControllerAxis axis);
  // Accelerometer in g (x right, y up, z towards the player); (0, 0, -1)
  // when the device lies flat or has none.
  static glm::vec3 Acceleration();
  static bool HasAccelerometer();
  // Named axes (see above); 0 for an unknown name.
  static float GetAxis(std::string_view name);

  // Platform side: the window size (for the flipped y), and events.
  static void SetScreenSize(int width, int height);
  static int ScreenWidth();
  static int ScreenHeight();
  static void Feed(const Event& event);
  static void SetAcceleration(const glm::vec3& g, bool present);
  // Starts a new frame of input: clears this-frame edges and deltas.
  static void BeginFrame();
  // Forgets everything (a new run, a test).
  static void Reset();
};

// Plugs Input into the frame: BeginFrame clears the previous frame's edges
// after the platform has queued the new frame's events.
class InputSystem : public EngineSystem {
 public:
  // Events are handed over between frames; they apply at the next BeginFrame.
  void Queue(const Event& event) { pending_.push_back(event); }
  void BeginFrame() override;

 private:
  std::vector<Event> pending_;
};

}  // namespace dm
