#pragma once
// Esc (a phone's back key arrives as Esc too) presses a panel's back
// button. Every panel with a back button carries one; when several are
// shown at once, the one with the highest `priority` takes the key, so a
// pop-up closes before the panel under it.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace dm {
class Button;
}

namespace dm::game {

class EscapeBack final : public Component {
  DM_COMPONENT(EscapeBack)
 public:
  static void Register(TypeBuilder<EscapeBack>& t);
  Button* button = nullptr;
  int priority = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // The back button that Esc would press now, or null.
  static Button* Current();
};

}  // namespace dm::game
