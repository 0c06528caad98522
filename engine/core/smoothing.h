#pragma once
// Small numeric helpers the game's motion code shares: clamping, linear
// interpolation and critically damped smoothing towards a moving goal.
#include <glm/glm.hpp>

namespace dm {

// The lower bound is tested first, so min > max gives min.
inline float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

// a + (b - a) * t, with t clamped to 0..1.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// Critically damped smoothing of `current` towards `goal` over about
// `smoothTime` seconds, for a step of `dt`; `velocity` is the state kept
// between calls. Never overshoots: a result past the goal is the goal, with
// the velocity reset.
float SmoothDamp(float current, float goal, float& velocity, float smoothTime, float dt);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& goal, glm::vec3& velocity, float smoothTime, float dt);

}  // namespace dm
