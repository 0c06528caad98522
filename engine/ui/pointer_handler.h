#pragma once
// What a UI element that reacts to pointers implements, next to Component.
// The event system calls these on the element under a pointer (or on its
// nearest parent that implements them); see event_system.h for when.
#include <glm/glm.hpp>

namespace dm {

struct PointerEvent {
  int pointerId = 0;
  glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
  glm::vec2 pressPosition{0.0f};  // where this pointer went down
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  // After an up over the same element the pointer went down on.
  virtual void OnPointerClick(const PointerEvent&) {}
  // Each move of a pointer that went down on this element.
  virtual void OnDrag(const PointerEvent&) {}
};

}  // namespace dm
