#pragma once
// The dashboard readouts of the player's truck: speed, gear and an engine
// speed gauge (an image filled by rpm). `alpha` is the opacity the game
// sets for its driving controls; it applies to every readout.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace dm::vehicle {

class Dashboard : public Component {
  DM_COMPONENT(Dashboard)
 public:
  static void Register(TypeBuilder<Dashboard>& t);
  Text* speedText = nullptr;   // "42"
  Text* gearText = nullptr;    // "3", "R", "N" while the engine is off
  Image* rpmGauge = nullptr;   // fill 0..1 over idle..limit
  Text* groundText = nullptr;  // the ground under the first wheel (a test aid)
  float alpha = 1.0f;
  void LateUpdate() override;
};

}  // namespace dm::vehicle
