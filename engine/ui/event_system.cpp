/*
 * Turns raw pointer positions into calls on UI elements and holds the input focus. A position is
 * first raycast against a fresh layout, then resolved to the nearest live handler at or above the
 * hit graphic, and the per-pointer record decides which callbacks follow. Callbacks can disable
 * elements, so stored pointers go through Live before they are used. Elements must report through
 * TrackHandler when they are enabled and disabled, because live_ is what tells a usable pointer
 * from a stale one.
 */
#include "engine/ui/event_system.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace dm {

EventSystem& EventSystem::Instance() {
  static EventSystem system;
  return system;
}

// On disable, the handler is also removed from the focus and from each pointer's pressed and
// hovered slots, so no later event can reach it through them. No exit, up or end-of-edit callback
// is sent for this.
void EventSystem::TrackHandler(Component& handler, bool live) {
  EventSystem& es = Instance();
  if (live) {
    es.live_.insert(&handler);
    return;
  }
  es.live_.erase(&handler);
  if (es.focused_ && static_cast<Component*>(es.focused_) == &handler) es.focused_ = nullptr;
  for (auto& [id, p] : es.pointers_) {
    if (p.pressed == &handler) p.pressed = nullptr;
    if (p.hovered == &handler) p.hovered = nullptr;
  }
}

// The set lookup compares addresses only and must come before isActiveAndEnabled, which
// dereferences the pointer.
bool EventSystem::Live(const Component* c) const { return c && live_.count(c) && c->isActiveAndEnabled(); }

Component* EventSystem::RaycastGraphic(glm::vec2 screenPos) const {
  if (!World::HasCurrent()) return nullptr;
  // The layout is rebuilt for each raycast, so hits follow the current state of the tree. scratch_
  // is mutable to let this const query fill it.
  LayoutUi(World::Current(), scratch_);
  // Graphics are stored in drawing order, so walking backwards meets the topmost one first. Those
  // that are not raycast targets, or are clipped away at this point, let the search go on below
  // them.
  for (auto it = scratch_.graphics.rbegin(); it != scratch_.graphics.rend(); ++it) {
    const bool target = it->image ? it->image->raycastTarget : it->text->raycastTarget;
    if (!target || !it->screenRect.Contains(screenPos)) continue;
    if (it->clipped && !it->clip.Contains(screenPos)) continue;
    return it->graphic;
  }
  return nullptr;
}

Component* EventSystem::HandlerAt(glm::vec2 screenPos) const {
  Component* graphic = RaycastGraphic(screenPos);
  if (!graphic) return nullptr;
  // A disabled handler fails Live and is passed over, so the event can go to a handler further up.
  for (Transform* t = &graphic->gameObject().transform(); t; t = t->Parent()) {
    for (const auto& c : t->gameObject().components())
      if (Live(c.get()) && dynamic_cast<PointerHandler*>(c.get())) return c.get();
  }
  return nullptr;
}

bool EventSystem::IsPointerOverUi(glm::vec2 screenPos) const { return RaycastGraphic(screenPos) != nullptr; }

bool EventSystem::IsPointerOverUi(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.overUi;
}

PointerEvent EventSystem::Event(int pointerId, const Pointer& p) const {
  return {pointerId, p.position, p.pressPosition};
}

void EventSystem::Hover(int pointerId, Pointer& p, Component* now) {
  if (p.hovered == now) return;
  Component* before = p.hovered;
  // Stored before the callbacks, so code they run already sees the new state. Live(now) is tested
  // only after the exit callback, which may have disabled that element.
  p.hovered = now;
  if (Live(before)) dynamic_cast<PointerHandler*>(before)->OnPointerExit(Event(pointerId, p));
  if (Live(now)) dynamic_cast<PointerHandler*>(now)->OnPointerEnter(Event(pointerId, p));
}

void EventSystem::PointerDown(int pointerId, glm::vec2 screenPos) {
  Pointer& p = pointers_[pointerId];
  if (p.down) PointerUp(pointerId, p.position);  // a lost release: finish the old press first
  p.position = p.pressPosition = screenPos;
  p.overUi = RaycastGraphic(screenPos) != nullptr;
  Component* target = HandlerAt(screenPos);
  // Pressing the focused field itself keeps its edit open. Otherwise the edit ends before the new
  // element gets its enter and down calls.
  if (focused_ && target != focused_) {
    InputField* field = focused_;
    field->EndEdit();
  }
  Hover(pointerId, p, target);
  p.down = true;
  p.pressed = target;
  if (Live(target)) dynamic_cast<PointerHandler*>(target)->OnPointerDown(Event(pointerId, p));
}

void EventSystem::PointerMove(int pointerId, glm::vec2 screenPos) {
  Pointer& p = pointers_[pointerId];
  p.position = screenPos;
  p.overUi = RaycastGraphic(screenPos) != nullptr;
  Hover(pointerId, p, HandlerAt(screenPos));
  // The drag goes to the pressed element even when the pointer has left its rectangle; a slider
  // relies on this to keep following.
  if (p.down && Live(p.pressed)) dynamic_cast<PointerHandler*>(p.pressed)->OnDrag(Event(pointerId, p));
}

void EventSystem::PointerUp(int pointerId, glm::vec2 screenPos) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end() || !it->second.down) return;
  Pointer& p = it->second;
  p.position = screenPos;
  // The press is cleared before any callback, so a nested PointerUp for this pointer returns at
  // the check above and cannot release twice.
  p.down = false;
  Component* pressed = p.pressed;
  p.pressed = nullptr;
  Component* over = HandlerAt(screenPos);
  if (Live(pressed)) {
    auto* h = dynamic_cast<PointerHandler*>(pressed);
    h->OnPointerUp(Event(pointerId, p));
    // Checked again because OnPointerUp may have disabled the element.
    if (over == pressed && Live(pressed)) h->OnPointerClick(Event(pointerId, p));
  }
  p.overUi = RaycastGraphic(screenPos) != nullptr;
  Hover(pointerId, p, over);
  // A finger that lifts is gone; the mouse stays where it is.
  if (pointerId != 0) {
    // Sends the exit call while the record still exists; erasing it alone would leave the element
    // believing it is hovered.
    Hover(pointerId, p, nullptr);
    pointers_.erase(pointerId);
  }
}

void EventSystem::PointerCancel(int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  // The pressed element gets its up call so it can leave its pressed state, but no click follows.
  if (p.down && Live(p.pressed)) dynamic_cast<PointerHandler*>(p.pressed)->OnPointerUp(Event(pointerId, p));
  Hover(pointerId, p, nullptr);
  pointers_.erase(it);
}

InputField* EventSystem::FocusedField() const { return focused_ && Live(focused_) ? focused_ : nullptr; }

void EventSystem::SetFocus(InputField* field) { focused_ = field; }

void EventSystem::Reset() {
  pointers_.clear();
  focused_ = nullptr;
}

}  // namespace dm
