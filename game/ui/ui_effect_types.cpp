/*
 * Enters the UI effect components into the shared type registry, one call for each class. A
 * component added to this group needs its header included here and its own line in the function
 * below.
 */
#include "game/ui/ui_effect_types.h"

#include "engine/data/type_registry.h"
#include "game/ui/bring_to_front.h"
#include "game/ui/fill_image.h"
#include "game/ui/on_pressed.h"
#include "game/ui/pop_up_transition.h"
#include "game/ui/scale_effects.h"
#include "game/ui/transparency.h"
#include "game/ui/ui_transition.h"

namespace dm::game {

void RegisterUiEffectTypes() {
  TypeRegistry& r = TypeRegistry::Instance();
  r.Register<UITransition>();
  r.Register<TransitionComunicator>();
  r.Register<PopUpTransition>();
  r.Register<ScaleUpDown>();
  r.Register<Shake>();
  r.Register<FillImage>();
  r.Register<OnPressed>();
  r.Register<Transparency>();
  r.Register<BringOnFrontOrBack>();
  r.Register<TutorialSystem>();
}

}  // namespace dm::game
