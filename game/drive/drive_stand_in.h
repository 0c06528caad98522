#pragma once
// The drive and the tutorial drive until they are built: the drive's shows
// what the menu handed over (truck, trailer, route, tank and top speed);
// both lead on to the menu.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace dm {
class Text;
}

namespace dm::game {

class DriveStandIn final : public Component {
  DM_COMPONENT(DriveStandIn)
 public:
  static void Register(TypeBuilder<DriveStandIn>& t);
  Text* details = nullptr;
  void Start() override;
  void BackToMenu();
};

void RegisterDriveTypes();

}  // namespace dm::game
