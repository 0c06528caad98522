#include "engine/core/smoothing.h"

#include <algorithm>

namespace dm {

namespace {
// The factor e of one step: an approximation of exp(-omega * dt) that stays
// stable for large steps.
float Decay(float k) { return 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k); }
}  // namespace

float SmoothDamp(float current, float goal, float& velocity, float smoothTime, float dt) {
  const float t = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / t;
  const float e = Decay(omega * dt);
  const float change = current - goal;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float result = goal + (change + temp) * e;
  // Past the goal, as seen from where we were: stop at the goal.
  if ((goal - current > 0.0f) == (result > goal)) {
    result = goal;
    velocity = 0.0f;
  }
  return result;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& goal, glm::vec3& velocity, float smoothTime, float dt) {
  const float t = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / t;
  const float e = Decay(omega * dt);
  const glm::vec3 change = current - goal;
  const glm::vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  glm::vec3 result = goal + (change + temp) * e;
  // Passing the goal is tested along the direction from current to goal.
  if (glm::dot(goal - current, result - goal) > 0.0f) {
    result = goal;
    velocity = glm::vec3(0.0f);
  }
  return result;
}

}  // namespace dm
