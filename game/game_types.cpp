#include "game/game_types.h"

#include "game/audio/audio_controller.h"
#include "game/boot/game_loading.h"
#include "game/game_state/game_controller.h"
#include "game/rewards/ads_manager.h"

namespace dm::game {

void RegisterGameTypes() {
  RegisterGameStateTypes();
  RegisterBootTypes();
  RegisterAudioControllerTypes();
  RegisterRewardTypes();
}

}  // namespace dm::game
