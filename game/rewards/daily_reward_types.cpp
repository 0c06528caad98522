/*
 * Adds the daily reward calendar's component to the shared type registry.
 */
#include "game/rewards/daily_reward_types.h"

#include "game/rewards/daily_reward_handler.h"

namespace dm::game {
void RegisterDailyRewardTypes() { TypeRegistry::Instance().Register<DailyRewardHandler>(); }
}  // namespace dm::game
