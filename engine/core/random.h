#pragma once
// The game's one random source. `--seed N` fixes it so that a run repeats.
#include <cstdint>
#include <random>

namespace dm {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Integers: min inclusive, max exclusive (max <= min gives min).
  static int Range(int min, int max);
  // Floats: both ends inclusive.
  static float Range(float min, float max);
  // 0..1 inclusive.
  static float Value();
  static std::mt19937_64& Engine();
};

}  // namespace dm
