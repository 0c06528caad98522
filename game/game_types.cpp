/*
 * Gathers the type registration of the game's areas and of the vehicle and sky packages behind one
 * call. Main makes that call after the early exits for dumps and before the app runs its "Boot"
 * scene.
 */
#include "game/game_types.h"

#include "game/audio/audio_controller.h"
#include "game/boot/game_loading.h"
#include "game/custom/custom_types.h"
#include "game/drive/drive_stand_in.h"
#include "game/game_state/game_controller.h"
#include "game/menu/menu_types.h"
#include "game/rewards/ads_manager.h"
#include "game/rewards/daily_reward_types.h"
#include "game/ui/ui_effect_types.h"
#include "game/world/view_cameras.h"
#include "packages/sky/sky.h"
#include "packages/vehicle/vehicle_types.h"

namespace dm::game {

// A new group of types needs its own call added here.
void RegisterGameTypes() {
  RegisterGameStateTypes();
  RegisterBootTypes();
  RegisterAudioControllerTypes();
  RegisterRewardTypes();
  RegisterWorldTypes();
  RegisterUiEffectTypes();
  RegisterDailyRewardTypes();
  RegisterPictureTypes();
  RegisterShareTypes();
  RegisterMenuTypes();
  RegisterDriveTypes();
  vehicle::RegisterVehicleTypes();
  sky::RegisterSkyTypes();
}

}  // namespace dm::game
