/*
 * Routes an Esc press to one back button. Enabled components keep themselves in a shared live
 * list, and Current picks the winner from it.
 */
#include "game/menu/escape_back.h"

#include "engine/core/game_object.h"
#include "engine/core/live_list.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"

namespace dm::game {

void EscapeBack::Register(TypeBuilder<EscapeBack>& t) {
  t.Field("button", &EscapeBack::button);
  t.Field("priority", &EscapeBack::priority);
}

void EscapeBack::OnEnable() { LiveList<EscapeBack>::Add(this); }
void EscapeBack::OnDisable() { LiveList<EscapeBack>::Remove(this); }

Button* EscapeBack::Current() {
  EscapeBack* best = nullptr;
  for (EscapeBack* e : LiveList<EscapeBack>::All()) {
    Button* b = e->button;
    if (!b || b->IsDestroyed() || !b->isActiveAndEnabled() || !b->interactable) continue;
    if (!b->gameObject().activeInHierarchy()) continue;
    // The strict comparison lets the earlier entry in the list win when priorities are equal.
    if (!best || e->priority > best->priority) best = e;
  }
  return best ? best->button : nullptr;
}

void EscapeBack::Update() {
  // One press a frame, taken by whichever of them runs first.
  static int64_t handledFrame = -1;
  // The frame number is shared by all instances and stored before the click runs, so a panel
  // uncovered by that click can't use the same press.
  if (handledFrame == Time::FrameCount()) return;
  if (!Input::GetKeyDown(Key::Escape)) return;
  handledFrame = Time::FrameCount();
  if (Button* b = Current()) b->onClick.Invoke();
}

}  // namespace dm::game
