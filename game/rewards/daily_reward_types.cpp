#include "game/rewards/daily_reward_types.h"

namespace dm::game {
void RegisterDailyRewardTypes() {}
}  // namespace dm::game
