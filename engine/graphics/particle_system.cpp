/*
 * Simulates particles on the CPU and hands them over as a batch for drawing. Play and Stop only
 * switch emission; Update advances the clock, spawns what is due, moves the particles and removes
 * the expired ones, and Collect then blends size and colour by age. Spawn is the single place
 * where particles are made, for both Update and Emit, so the limit on their number holds for both.
 */
#include "engine/graphics/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace dm {

void ParticleSystem::Register(TypeBuilder<ParticleSystem>& t) {
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("looping", &ParticleSystem::looping);
  t.Field("duration", &ParticleSystem::duration);
  t.Field("emissionEnabled", &ParticleSystem::emissionEnabled);
  t.Field("rateOverTime", &ParticleSystem::rateOverTime);
  t.Field("maxParticles", &ParticleSystem::maxParticles);
  t.Field("startLifetime", &ParticleSystem::startLifetime);
  t.Field("startSpeed", &ParticleSystem::startSpeed);
  t.Field("coneAngle", &ParticleSystem::coneAngle);
  t.Field("startSize", &ParticleSystem::startSize);
  t.Field("endSize", &ParticleSystem::endSize);
  t.Field("startColor", &ParticleSystem::startColor);
  t.Field("endColor", &ParticleSystem::endColor);
  t.Field("gravityModifier", &ParticleSystem::gravityModifier);
  t.Field("drag", &ParticleSystem::drag);
  t.Field("additive", &ParticleSystem::additive);
  t.Readout("isPlaying", &ParticleSystem::isPlaying);
  t.Readout("particleCount", &ParticleSystem::particleCount);
  t.Handler("Play", &ParticleSystem::Play);
  t.Handler("Stop", &ParticleSystem::Stop);
  t.Handler("Clear", &ParticleSystem::Clear);
  t.Handler("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::Awake() {
  // Each system its own repeatable sequence of random numbers.
  seed_ = 2166136261u ^ static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this) >> 4);
}

void ParticleSystem::OnEnable() {
  LiveList<ParticleSystem>::Add(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { LiveList<ParticleSystem>::Remove(this); }

// Restarts the duration but keeps the living particles and any fraction of a particle still owed.
void ParticleSystem::Play() {
  playing_ = true;
  elapsed_ = 0.0f;
}

// Living particles carry on until their lifetime ends; Clear removes them at once.
void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  // At the limit the request is dropped, not queued; a negative limit counts as 0.
  if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
  auto next = [this] {
    seed_ = seed_ * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
  };
  // A direction inside the cone around the object's up.
  const float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
  // Picking the cosine evenly, not the angle, spreads directions evenly over the cone instead of
  // crowding them at its axis. With a 90 degree cone, a draw of 0.5 gives cosine 0.5, which is 60
  // degrees.
  const float cosTheta = 1.0f - next() * (1.0f - std::cos(cone));
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = next() * 6.2831853f;
  const glm::vec3 local{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
  const Transform& t = transform();
  // The minimum lifetime keeps the division by `life` in Collect away from zero.
  particles_.push_back({t.Position(), t.TransformDirection(local) * startSpeed, 0.0f, std::max(0.01f, startLifetime)});
}

void ParticleSystem::Update() {
  const float dt = Time::DeltaTime();
  if (dt <= 0.0f) return;
  if (playing_) {
    elapsed_ += dt;
    if (!looping && elapsed_ >= duration) playing_ = false;
  }
  if (playing_ && emissionEnabled) {
    // Fractions carry over between frames: at 10 per second and 0.016 s steps the debt grows by
    // 0.16, so the seventh step reaches 1.12, spawns one and keeps 0.12.
    emitDebt_ += rateOverTime * dt;
    while (emitDebt_ >= 1.0f) {
      emitDebt_ -= 1.0f;
      Spawn();
    }
  }
  const glm::vec3 gravity{0.0f, -9.81f * gravityModifier, 0.0f};
  // The exponential makes drag independent of the frame rate: two half steps multiply to the same
  // factor as one full step.
  const float damping = std::exp(-drag * dt);
  for (P& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * damping;
    p.position += p.velocity * dt;
  }
  // Runs after ageing, so each survivor has age below life and the blend factor in Collect stays
  // under 1.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const P& p) { return p.age >= p.life; }),
                   particles_.end());
}

void ParticleSystem::Collect(ParticleBatch& batch) const {
  batch.additive = additive;
  // One bit per layer, so layer 3 gives 8; the layer must lie between 0 and 31 for the shift to be
  // valid.
  batch.layers = 1u << static_cast<uint32_t>(gameObject().layer());
  for (const P& p : particles_) {
    const float k = p.age / p.life;
    const glm::vec4 c = glm::mix(startColor, endColor, k);
    batch.particles.push_back({p.position, glm::mix(startSize, endSize, k), Colour(c.r, c.g, c.b, c.a), 0.0f});
  }
}

}  // namespace dm
