#pragma once
// A particle system: emits camera-facing particles from its object (exhaust
// smoke, dust, mud spray, rain), moves them with a start speed inside a cone
// around the object's up, gravity and drag, and fades and grows them over
// their life. Simulated in world space on the CPU, drawn by the render
// system (and not at all when particle effects are switched off).
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/graphics/graphics_components.h"
#include "engine/render/frame.h"

namespace dm {

class ParticleSystem : public Component {
  DM_COMPONENT(ParticleSystem)
 public:
  static void Register(TypeBuilder<ParticleSystem>& t);

  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.0f;        // seconds of emission when not looping
  bool emissionEnabled = true;  // emission on and off; live particles carry on
  float rateOverTime = 10.0f;   // particles per second
  int maxParticles = 200;
  float startLifetime = 2.0f;  // seconds
  float startSpeed = 1.0f;     // m/s along the emission direction
  float coneAngle = 25.0f;     // degrees around the object's up
  float startSize = 0.3f;      // metres
  float endSize = 0.8f;
  glm::vec4 startColor{1.0f, 1.0f, 1.0f, 0.8f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravityModifier = 0.0f;  // times 9.81 m/s^2 downwards
  float drag = 0.0f;             // 1/s
  bool additive = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Play();
  void Stop();  // stops emitting; live particles finish their life
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  // Appends what to draw.
  void Collect(ParticleBatch& batch) const;

 private:
  struct P {
    glm::vec3 position, velocity;
    float age, life;
  };
  void Spawn();
  std::vector<P> particles_;
  bool playing_ = false;
  float emitDebt_ = 0.0f;
  float elapsed_ = 0.0f;
  uint32_t seed_ = 12345u;
};

}  // namespace dm
