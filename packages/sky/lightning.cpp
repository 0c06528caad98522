/*
 * Times lightning flashes and shapes their brightness from one seeded generator. Seed resets the
 * run; each Update counts down to the next strike, then works out the strength before advancing
 * the flash's age, so a strike's first frame shows its peak.
 */
#include "packages/sky/lightning.h"

#include <algorithm>
#include <cmath>

namespace dm::sky {

void Lightning::Seed(uint32_t seed) {
  seed_ = seed ? seed : 1u;
  untilNext_ = kMinGap * 0.5f + Random() * (kMaxGap - kMinGap) * 0.5f;
  age_ = -1.0f;
  strength_ = 0.0f;
  flashes_ = 0;
}

float Lightning::Random() {
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void Lightning::Update(float weight, float dt) {
  if (dt > 0.0f && weight >= 0.5f) {
    untilNext_ -= dt;
    if (untilNext_ <= 0.0f) {
      age_ = 0.0f;
      power_ = 0.6f + 0.4f * Random();
      untilNext_ = kMinGap + Random() * (kMaxGap - kMinGap);
      ++flashes_;
    }
  }
  strength_ = 0.0f;
  if (age_ < 0.0f) return;
  // The strike, then a weaker after-flash; each dies away quickly.
  float f = std::exp(-age_ / 0.05f);
  constexpr float kSecond = 0.18f;
  // At 0.18 s the strike has faded to about 0.03, so the after-flash lifts the sum to about 0.73.
  if (age_ >= kSecond) f += 0.7f * std::exp(-(age_ - kSecond) / 0.07f);
  strength_ = std::clamp(f * power_ * std::clamp(weight, 0.0f, 1.0f), 0.0f, 1.0f);
  age_ += dt;
  if (age_ > kFlashLength) age_ = -1.0f;
}

}  // namespace dm::sky
