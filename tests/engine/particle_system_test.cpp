// Particle systems: emission rate and cap, stopping, emission off, life.
#include "engine/graphics/particle_system.h"

#include <gtest/gtest.h>

#include "tests/engine/engine_fixture.h"

namespace dm::test {
namespace {

// Makes a system that emits 30 particles a second, each living 1 s, then steps frames of a
// sixtieth of a second and compares the live count with what rate, lifetime, cap and duration
// predict. Emission can be switched off, the system stopped or a burst asked for directly, and the
// tests tell these apart by what happens to the particles already alive.
class ParticleTest : public EngineTest {
 protected:
  ParticleSystem& Make() {
    ParticleSystem& p = world().CreateObject("Smoke").AddComponent<ParticleSystem>();
    p.rateOverTime = 30.0f;
    p.startLifetime = 1.0f;
    return p;
  }
};

TEST_F(ParticleTest, EmitsAtItsRateUpToItsCapAndParticlesDie) {
  ParticleSystem& p = Make();
  EXPECT_TRUE(p.isPlaying());  // plays on awake
  Frames(30);                  // 0.5 s at 30 a second
  EXPECT_NEAR(p.particleCount(), 15, 1);
  Frames(90);  // lifetime 1 s: a steady 30 alive
  EXPECT_NEAR(p.particleCount(), 30, 1);
  p.maxParticles = 10;
  // Empties the system so that the count climbs again from zero: 60 frames would bring about 30
  // particles, and the new cap holds it at 10.
  p.Clear();
  Frames(60);
  EXPECT_EQ(p.particleCount(), 10);
}

TEST_F(ParticleTest, StopAndEmissionOffLetLiveParticlesFinish) {
  ParticleSystem& p = Make();
  Frames(30);
  p.emissionEnabled = false;
  const int alive = p.particleCount();
  Frames(6);
  EXPECT_LE(p.particleCount(), alive);
  EXPECT_GT(p.particleCount(), 0);
  // 60 frames are one whole lifetime, so even a particle born just before emission was switched
  // off is gone.
  Frames(60);
  EXPECT_EQ(p.particleCount(), 0);
  p.emissionEnabled = true;
  p.Stop();
  EXPECT_FALSE(p.isPlaying());
  Frames(30);
  EXPECT_EQ(p.particleCount(), 0);
  p.Emit(5);  // a burst works while stopped
  EXPECT_EQ(p.particleCount(), 5);
}

TEST_F(ParticleTest, AOneShotSystemEndsAfterItsDuration) {
  ParticleSystem& p = Make();
  p.looping = false;
  p.duration = 0.25f;
  p.Play();
  Frames(20);
  EXPECT_FALSE(p.isPlaying());
  const int n = p.particleCount();
  // 0.25 s at 30 a second gives 7.5 particles, and after 20 frames (0.33 s) none has reached its 1
  // s lifetime.
  EXPECT_NEAR(n, 8, 1);
  Frames(10);
  EXPECT_LE(p.particleCount(), n);
}

TEST_F(ParticleTest, GravityPullsParticlesDown) {
  ParticleSystem& p = Make();
  // With no speed of its own, the particle can only be moved by gravity.
  p.startSpeed = 0.0f;
  p.gravityModifier = 1.0f;
  p.Emit(1);
  Frames(30);
  ParticleBatch batch;
  p.Collect(batch);
  ASSERT_FALSE(batch.particles.empty());
  EXPECT_LT(batch.particles.front().position.y, -0.5f);  // about 9.81 * 0.5^2 / 2
}

}  // namespace
}  // namespace dm::test
