#pragma once
// The boot scene's controller: shows the loading panel, makes sure the
// game-state service exists (and with it the preference defaults and the
// save file), then routes the player into the tutorial drive while it has
// not been finished, otherwise into the main menu.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/type_registry.h"
#include "engine/ui/text.h"

namespace dm::game {

class GameLoading : public Component {
  DM_COMPONENT(GameLoading)
 public:
  static void Register(TypeBuilder<GameLoading>& t);

  GameObject* AboutUsPanel = nullptr;
  GameObject* LoadingPanel = nullptr;
  Text* LoadingPanelText = nullptr;

  void Awake() override;
  Sequence LoadSceneCo();
};

void RegisterBootTypes();

}  // namespace dm::game
