#include "packages/sky/precipitation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace dm::sky {

const FallLook& RainLook() {
  static const FallLook look{"Rain", 11.0f, 0.55f, 14.0f, 10.0f, 3000.0f, 4000, 0.035f, {0.8f, 0.83f, 0.9f, 0.6f},
                             2.0f};
  return look;
}

const FallLook& SnowLook() {
  static const FallLook look{"Snow", 1.4f, 0.8f, 14.0f, 9.0f, 450.0f, 4000, 0.11f, {0.96f, 0.97f, 1.0f, 0.9f}, 18.0f};
  return look;
}

void Precipitation::Create(Transform& parent, const FallLook& look) {
  look_ = &look;
  object_ = &parent.gameObject().world().CreateObject(look.name, &parent);
  ParticleSystem& ps = object_->AddComponent<ParticleSystem>();
  // Emission is ours (Update below); the system moves and draws the drops.
  ps.emissionEnabled = false;
  ps.rateOverTime = 0.0f;
  ps.maxParticles = look.maxParticles;
  ps.startSpeed = look.fallSpeed;
  ps.startLifetime = (look.height + 4.0f) / look.fallSpeed;
  ps.coneAngle = look.flutter;
  ps.startSize = look.size;
  ps.endSize = look.size;
  ps.startColor = look.color;
  ps.endColor = look.color;
  ps.gravityModifier = 0.0f;
  ps.drag = 0.0f;
  system_ = &ps;
}

float Precipitation::Random() {
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

float Precipitation::Rate(float intensity) const {
  return look_ ? look_->maxRate * std::clamp(intensity, 0.0f, 1.0f) : 0.0f;
}

void Precipitation::Update(const glm::vec3& anchor, const glm::vec3& velocity, const glm::vec3& wind, float intensity,
                           float light, float dt) {
  if (!system_) return;
  const FallLook& look = *look_;
  // Drops are drawn unlit: they take the brightness of the sky's light.
  const glm::vec4 tinted{glm::vec3(look.color) * std::clamp(light, 0.0f, 1.0f), look.color.a};
  system_->startColor = system_->endColor = tinted;
  if (dt <= 0.0f) return;
  system_->rateOverTime = Rate(intensity);
  const glm::vec3 fall = glm::vec3(0.0f, -look.fallSpeed, 0.0f) + wind * look.windShare;
  const float speed = glm::length(fall);
  system_->startSpeed = speed;
  // The emitter's up points along the fall; its cone adds the flutter.
  const glm::vec3 dir = fall / speed;
  const glm::vec3 up{0.0f, 1.0f, 0.0f};
  const glm::vec3 axis = glm::cross(up, dir);
  const float axisLength = glm::length(axis);
  const float angle = std::acos(std::clamp(glm::dot(up, dir), -1.0f, 1.0f));
  const glm::quat turn = axisLength > 1e-5f ? glm::angleAxis(angle, axis / axisLength)
                                            : glm::angleAxis(angle, glm::vec3(1.0f, 0.0f, 0.0f));
  object_->transform().SetRotation(turn);
  // Start where the wind will carry them over the camera, ahead of its
  // motion by about half their fall.
  const float fallTime = look.height / look.fallSpeed;
  const glm::vec3 centre = anchor + glm::vec3(0.0f, look.height, 0.0f) -
                           glm::vec3(wind.x, 0.0f, wind.z) * look.windShare * fallTime +
                           glm::vec3(velocity.x, 0.0f, velocity.z) * (0.5f * fallTime);
  debt_ += system_->rateOverTime * dt;
  const int count = std::min(static_cast<int>(debt_), look.maxParticles);
  debt_ -= static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    // Two in five start in a small box round the camera, where drops show.
    const float reach = Random() < 0.4f ? 0.35f * look.radius : look.radius;
    const glm::vec3 offset{(Random() * 2.0f - 1.0f) * reach, Random() * 3.0f, (Random() * 2.0f - 1.0f) * reach};
    object_->transform().SetPosition(centre + offset);
    system_->Emit(1);
  }
  object_->transform().SetPosition(anchor);
}

}  // namespace dm::sky
