/*
 * Translates platform events into calls on the event system and the focused input field.
 * FeedUiEvent picks a branch by the event's type at compile time, converts positions to
 * bottom-left screen pixels, and reports whether the UI took the event. The window ratio and
 * finger ids persist between calls in one shared state, so a resize must arrive before mouse
 * positions are scaled by anything but 1.
 */
#include "engine/ui/ui_event_feed.h"

#include <type_traits>
#include <unordered_map>

#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/ui_script_commands.h"

namespace dm {

namespace {

struct FeedState {
  // Framebuffer pixels per window unit, for each axis.
  glm::vec2 windowToPixels{1.0f};
  std::unordered_map<std::int64_t, int> fingers;
  int nextFinger = 1;
};

FeedState& State() {
  static FeedState s;
  return s;
}

glm::vec2 FromWindow(float x, float y) {
  const glm::vec2 p = glm::vec2(x, y) * State().windowToPixels;
  // Flips y after scaling: a scaled y of 100 on a 720 high screen becomes 620.
  return {p.x, static_cast<float>(UiScreen::Height()) - p.y};
}

int FingerId(std::int64_t finger) {
  FeedState& s = State();
  auto it = s.fingers.find(finger);
  // A finger keeps its id from first contact until its Up event.
  if (it != s.fingers.end()) return it->second;
  int id = s.nextFinger++;
  // This id belongs to the script commands' pointer; a finger sharing it would mix with scripted
  // presses.
  if (id == kScriptPointerId) id = s.nextFinger++;
  if (s.nextFinger > 1 << 20) s.nextFinger = 1;
  s.fingers[finger] = id;
  return id;
}

}  // namespace

void ResetUiEventFeed() { State() = FeedState{}; }

bool FeedUiEvent(const Event& event) {
  EventSystem& es = EventSystem::Instance();
  return std::visit(
      [&](const auto& e) -> bool {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, MouseButtonEvent>) {
          if (e.button != MouseButton::Left) return false;
          const glm::vec2 at = FromWindow(e.x, e.y);
          if (e.down) {
            es.PointerDown(0, at);
            return es.IsPointerOverUi(0);
          }
          // Asked before PointerUp, so the answer describes the pointer as it was while still
          // pressed.
          const bool over = es.IsPointerOverUi(0);
          es.PointerUp(0, at);
          return over;
        } else if constexpr (std::is_same_v<E, MouseMoveEvent>) {
          // Moves are passed on but never reported as used, so game input keeps seeing them.
          es.PointerMove(0, FromWindow(e.x, e.y));
          return false;
        } else if constexpr (std::is_same_v<E, TouchEvent>) {
          // Touches arrive as fractions of the screen with y down, so the window ratio plays no
          // part: (0.5, 0.25) on 1280x720 becomes (640, 540).
          const glm::vec2 at(e.x * static_cast<float>(UiScreen::Width()),
                             (1.0f - e.y) * static_cast<float>(UiScreen::Height()));
          const int id = FingerId(e.finger);
          bool over = false;
          switch (e.phase) {
            case TouchPhase::Down:
              es.PointerDown(id, at);
              over = es.IsPointerOverUi(id);
              break;
            case TouchPhase::Move:
              es.PointerMove(id, at);
              over = es.IsPointerOverUi(id);
              break;
            case TouchPhase::Up:
              over = es.IsPointerOverUi(id);
              es.PointerUp(id, at);
              // Must follow PointerUp, which needs the id; the next touch by this finger then gets
              // a new one.
              State().fingers.erase(e.finger);
              break;
          }
          return over;
        } else if constexpr (std::is_same_v<E, TextInputEvent>) {
          if (!InputFieldFocus::Focused()) return false;
          InputFieldFocus::TextInput(e.Text());
          return true;
        } else if constexpr (std::is_same_v<E, KeyEvent>) {
          if (!e.down || !InputFieldFocus::Focused()) return false;
          if (e.key == Key::Backspace) {
            InputFieldFocus::Backspace();
            return true;
          }
          // Auto-repeat is left out, so holding Enter acts once, whereas Backspace above does
          // repeat.
          if (e.key == Key::Enter && !e.repeat) {
            InputFieldFocus::Enter();
            return true;
          }
          return false;
        } else if constexpr (std::is_same_v<E, ResizeEvent>) {
          // A resize with an empty framebuffer is ignored and the last size stays. A 1280 wide
          // window with 2560 framebuffer pixels gives a ratio of 2.
          if (e.drawableWidth > 0 && e.drawableHeight > 0) {
            UiScreen::SetSize(e.drawableWidth, e.drawableHeight);
            if (e.width > 0 && e.height > 0)
              State().windowToPixels = {static_cast<float>(e.drawableWidth) / static_cast<float>(e.width),
                                        static_cast<float>(e.drawableHeight) / static_cast<float>(e.height)};
          }
          return false;
        } else {
          return false;
        }
      },
      event);
}

}  // namespace dm
