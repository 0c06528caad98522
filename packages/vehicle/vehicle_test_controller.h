#pragma once
// The development world's controller: pick a truck with the keys 1 to 5, C
// changes the camera, M shows the phone controls and N switches their mode
// (arrows, steering wheel, tilt), B changes the weather, T goes to the slopes. The truck itself
// answers E (engine), L/K (lights), Q/Z/X (indicators), R (reverse).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/type_registry.h"

namespace dm::vehicle {

class VehicleTestController : public Component {
  DM_COMPONENT(VehicleTestController)
 public:
  static void Register(TypeBuilder<VehicleTestController>& t);
  GameObject* player = nullptr;          // the truck driven now
  GameObject* cameraRig = nullptr;       // with a VehicleCamera
  GameObject* mobileControls = nullptr;  // the on-screen controls' panel
  GameObject* steeringWheel = nullptr;   // shown in the steering-wheel mode
  GameObject* arrows = nullptr;          // shown in the arrows mode
  GameObject* sky = nullptr;             // with a SkyController
  int truckCount = 5;

  void Start() override;
  void Update() override;
  void SelectTruck(int number);  // 1-based, as the resources count
  void ToggleMobileControls();
  void NextMobileMode();
  // Puts the player's truck at the foot of the eastern slopes, facing up them (T).
  void PlaceAtSlope();

 private:
  void ShowMobileMode();
};

}  // namespace dm::vehicle
