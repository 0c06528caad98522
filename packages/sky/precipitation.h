#pragma once
// Rain or snow round the camera: a ParticleSystem on a child object of the
// sky, fed by hand so that drops start all over a box above the camera
// (a particle system alone emits from one point). Drops fall in world
// space, slanted by the wind; the box leads a moving camera so it drives
// into the fall rather than out of it.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/graphics/particle_system.h"

namespace dm::sky {

struct FallLook {
  const char* name;  // the child object's name
  float fallSpeed;   // m/s straight down in still air
  float windShare;   // share of the wind speed the drops move with
  float radius;      // m, half the side of the box they start in
  float height;      // m above the camera where they start
  float maxRate;     // drops per second at intensity 1
  int maxParticles;  // the most alive at once
  float size;        // m, drawn width
  glm::vec4 color;   // linear RGBA
  float flutter;     // degrees of spread around the fall direction
};

// Rain: fast, thin, slanted; snow: slow, larger, drifting.
const FallLook& RainLook();
const FallLook& SnowLook();

class Precipitation {
 public:
  // Makes the particle object under `parent`.
  void Create(Transform& parent, const FallLook& look);
  // One frame: `anchor` is the camera's position, `velocity` its motion in
  // m/s; `wind` the wind velocity in m/s (horizontal); `light` 0..1 how
  // brightly the drops show (dark at night).
  void Update(const glm::vec3& anchor, const glm::vec3& velocity, const glm::vec3& wind, float intensity, float light,
              float dt);
  ParticleSystem* System() const { return system_; }
  // Drops per second at this intensity.
  float Rate(float intensity) const;

 private:
  float Random();  // 0..1
  const FallLook* look_ = nullptr;
  GameObject* object_ = nullptr;
  ParticleSystem* system_ = nullptr;
  float debt_ = 0.0f;
  uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace dm::sky
