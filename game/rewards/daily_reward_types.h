#pragma once
namespace dm::game {
// Registers the daily reward calendar.
void RegisterDailyRewardTypes();
}  // namespace dm::game
