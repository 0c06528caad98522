/*
 * Draws all numbers from one shared generator, seeded from the system until Seed replaces its
 * state.
 */
#include "engine/core/random.h"

namespace dm {

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Range(0, 3) gives 0, 1 or 2; the check above keeps the bounds in order.
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(Engine());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(Engine());
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace dm
