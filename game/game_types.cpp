#include "game/game_types.h"

#include "game/audio/audio_controller.h"
#include "game/boot/game_loading.h"
#include "game/game_state/game_controller.h"
#include "game/rewards/ads_manager.h"
#include "game/world/view_cameras.h"
#include "packages/sky/sky.h"
#include "packages/vehicle/vehicle_types.h"

namespace dm::game {

void RegisterGameTypes() {
  RegisterGameStateTypes();
  RegisterBootTypes();
  RegisterAudioControllerTypes();
  RegisterRewardTypes();
  RegisterWorldTypes();
  vehicle::RegisterVehicleTypes();
  sky::RegisterSkyTypes();
}

}  // namespace dm::game
