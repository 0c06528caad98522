#pragma once
// Lightning in a storm: short flashes (a bright strike and a weaker
// after-flash) at random intervals of a few seconds. The intervals come
// from a seeded generator, so the same seed flashes at the same times.
#include <cstdint>

namespace dm::sky {

class Lightning {
 public:
  void Seed(uint32_t seed);
  // `weight` is the weather's lightning share (0..1); flashes happen only
  // while it is at least a half, and are as strong as it is.
  void Update(float weight, float dt);
  // 0 (none) .. 1 (the strike's peak) now.
  float Strength() const { return strength_; }
  int FlashCount() const { return flashes_; }

  static constexpr float kMinGap = 3.0f, kMaxGap = 11.0f;  // seconds between flashes
  static constexpr float kFlashLength = 0.6f;              // seconds

 private:
  float Random();  // 0..1
  uint32_t seed_ = 1u;
  float untilNext_ = 0.0f;
  float age_ = -1.0f;  // seconds into the current flash; < 0: none
  float power_ = 0.0f;
  float strength_ = 0.0f;
  int flashes_ = 0;
};

}  // namespace dm::sky
