/*
 * Puts the menu's component types into the shared type registry; code that finds a type there by
 * its name depends on this having run first.
 */
#include "game/menu/menu_types.h"

#include "game/menu/escape_back.h"
#include "game/menu/game_play_ui_controller.h"
#include "game/menu/intro_timeline.h"
#include "game/menu/job_search.h"

namespace dm::game {

void RegisterMenuTypes() {
  TypeRegistry& r = TypeRegistry::Instance();
  r.Register<GamePlayUIController>();
  r.Register<JobSearch>();
  r.Register<RadarSweep>();
  r.Register<MainTutorialNotification>();
  r.Register<IntroTimeline>();
  r.Register<EscapeBack>();
}

}  // namespace dm::game
