/*
 * Reparents listed UI elements while one component is enabled, and raises a single object through
 * a canvas in another. OnEnable sets lifted_ and notes the old parent; OnDisable relies on both,
 * so it does nothing unless a lift came first.
 */
#include "game/ui/bring_to_front.h"

#include "engine/ui/canvas.h"

namespace dm::game {

namespace {
bool Usable(const GameObject* o) { return o && !o->IsDestroyed(); }
}  // namespace

void BringOnFrontOrBack::Register(TypeBuilder<BringOnFrontOrBack>& t) {
  t.Field("TempInstructionsHolder", &BringOnFrontOrBack::TempInstructionsHolder);
  t.Field("Elements", &BringOnFrontOrBack::Elements);
  t.Field("OldParent", &BringOnFrontOrBack::OldParent);
}

void BringOnFrontOrBack::OnEnable() {
  if (!Usable(TempInstructionsHolder)) return;  // nowhere to lift them to
  lifted_ = true;
  for (GameObject* element : Elements) {
    if (!Usable(element)) continue;
    Transform* parent = element->transform().Parent();
    OldParent = parent ? &parent->gameObject() : nullptr;
    element->transform().SetParent(&TempInstructionsHolder->transform(), false);
  }
}

void BringOnFrontOrBack::OnDisable() {
  if (!lifted_) return;  // nothing was moved
  lifted_ = false;
  // A scene being unloaded takes everything down: nothing to put back then.
  if (gameObject().IsDestroyed()) return;
  // With the old parent gone there is nowhere to return to, so the elements stay under the holder.
  if (OldParent && OldParent->IsDestroyed()) return;
  // A null OldParent means the element lifted last had no parent, so null is passed on.
  Transform* back = OldParent ? &OldParent->transform() : nullptr;
  for (GameObject* element : Elements)
    if (Usable(element)) element->transform().SetParent(back, false);
}

void TutorialSystem::Register(TypeBuilder<TutorialSystem>& t) {
  t.Handler("BringOnFront", &TutorialSystem::BringOnFront);
}

void TutorialSystem::BringOnFront(GameObject* bringOnFront) {
  if (!Usable(bringOnFront)) return;
  Canvas* canvas = bringOnFront->GetComponent<Canvas>();
  // An existing canvas is reused, so a repeated call just sets the same two values again.
  if (!canvas) canvas = &bringOnFront->AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = kFrontSortingOrder;
}

}  // namespace dm::game
