#pragma once
// The wall clock the daily reward calendar reads: the device's date and time,
// not game time (a paused or closed game still counts towards the next day).
// Tests and tools put in a clock of their own.
#include <chrono>
#include <functional>

namespace dm::game {

using WallTime = std::chrono::system_clock::time_point;

class WallClock {
 public:
  // The current date and time: the system clock unless one was set.
  static WallTime Now();
  // Replaces the clock; an empty function restores the system clock.
  static void Set(std::function<WallTime()> now);
};

}  // namespace dm::game
