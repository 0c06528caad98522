#pragma once
// Lifting UI elements above an overlay while it points them out.
//
// BringOnFrontOrBack sits on the overlay (an instruction panel): while it is
// shown, the listed Elements are moved under TempInstructionsHolder (a holder
// drawn above the overlay), each keeping its local position; when it is
// hidden they go back under OldParent. OldParent is one field, the parent of
// the last element moved, so the elements are meant to share one parent.
//
// TutorialSystem.BringOnFront(object) gives the object a canvas of its own
// that sorts on its own at order 2, above the rest of the UI (scenes bind it
// to UI events).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/type_registry.h"

namespace dm::game {

class BringOnFrontOrBack : public Component {
  DM_COMPONENT(BringOnFrontOrBack)
 public:
  static void Register(TypeBuilder<BringOnFrontOrBack>& t);

  GameObject* TempInstructionsHolder = nullptr;
  std::vector<GameObject*> Elements;
  GameObject* OldParent = nullptr;

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool lifted_ = false;  // the elements were moved under the holder
};

class TutorialSystem : public Component {
  DM_COMPONENT(TutorialSystem)
 public:
  static void Register(TypeBuilder<TutorialSystem>& t);

  static constexpr int kFrontSortingOrder = 2;

  void BringOnFront(GameObject* bringOnFront);
};

}  // namespace dm::game
