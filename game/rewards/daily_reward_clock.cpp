/*
 * Holds one replaceable time source for the whole process; Now consults it on each call, so a
 * change applies at once.
 */
#include "game/rewards/daily_reward_clock.h"

#include <utility>

namespace dm::game {

namespace {
std::function<WallTime()>& Override() {
  static std::function<WallTime()> now;
  return now;
}
}  // namespace

WallTime WallClock::Now() { return Override() ? Override()() : std::chrono::system_clock::now(); }

void WallClock::Set(std::function<WallTime()> now) { Override() = std::move(now); }

}  // namespace dm::game
