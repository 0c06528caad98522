#pragma once
// Pointers (the mouse and each touching finger, each with its own id) on the
// UI. The platform/input layer calls PointerDown/Move/Up with screen pixels
// (origin bottom-left, as Input reports them).
//
// Pointer ids: 0 is the mouse (it stays known between presses, for hover);
// others are fingers (a finger is forgotten when it lifts).
//
// A pointer hits the topmost raycast target under it: canvases by sorting
// order, highest first, and within one the last drawn. The element that
// takes the event is the first PointerHandler (Button, Slider, InputField)
// on the hit object or above it; a raycast target with no handler above it
// (a panel image laid over a button) takes the pointer and does nothing,
// which is what blocks the button under it.
//
//   down: OnPointerDown on the element (and a press elsewhere ends the edit
//         of a focused input field)
//   move: OnPointerEnter/OnPointerExit as the element under the pointer
//         changes; OnDrag on the element the pointer went down on
//   up:   OnPointerUp on the element it went down on, then OnPointerClick
//         if the pointer is still over that same element
//
// There is one event system for the process. Elements register themselves
// while enabled (TrackHandler), so a destroyed element is never called.
#include <glm/glm.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_layout.h"

namespace dm {

class InputField;

class EventSystem {
 public:
  static EventSystem& Instance();

  void PointerDown(int pointerId, glm::vec2 screenPos);
  void PointerMove(int pointerId, glm::vec2 screenPos);
  void PointerUp(int pointerId, glm::vec2 screenPos);
  // The pointer went away without a release over anything (a cancelled touch).
  void PointerCancel(int pointerId);

  // True when a raycast target of the UI is under that point.
  bool IsPointerOverUi(glm::vec2 screenPos) const;
  // True when that pointer is down (or, for the mouse, last seen) over the UI.
  bool IsPointerOverUi(int pointerId) const;

  // The topmost raycast target under the point (an Image or Text), or null.
  Component* RaycastGraphic(glm::vec2 screenPos) const;
  // The element that would take a pointer at that point, or null.
  Component* HandlerAt(glm::vec2 screenPos) const;

  InputField* FocusedField() const;
  void SetFocus(InputField* field);

  // Forgets every pointer and the focus (a new scene, a test).
  void Reset();

  // Elements call this from OnEnable (true) and OnDisable (false).
  static void TrackHandler(Component& handler, bool live);

 private:
  struct Pointer {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    Component* pressed = nullptr;  // the element it went down on
    Component* hovered = nullptr;  // the element it is over
    bool down = false;
    bool overUi = false;
  };
  bool Live(const Component* c) const;
  void Hover(int pointerId, Pointer& p, Component* now);
  PointerEvent Event(int pointerId, const Pointer& p) const;

  std::unordered_map<int, Pointer> pointers_;
  std::unordered_set<const Component*> live_;
  InputField* focused_ = nullptr;
  mutable UiLayout scratch_;
};

}  // namespace dm
