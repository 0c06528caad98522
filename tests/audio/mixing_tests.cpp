// What reaches the output: group levels, volume, 3D attenuation and panning,
// the limiter, and the glides that keep starts and stops click-free. All on
// the null device with capture, so levels are measured exactly.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/audio/audio_test_util.h"

namespace dm {
namespace {

using audio_test::ChannelRms;
using audio_test::ConstantClip;

// Frames skipped before measuring, past the 2 ms start glide.
constexpr std::size_t kSettle = 200;

class MixingTest : public ::testing::Test, protected audio_test::NullAudioFixture {
 protected:
  // Mixes `seconds` and returns the captured output.
  std::vector<float> Mix(double seconds) {
    audio.TakeCapture();
    audio.Advance(seconds);
    return audio.TakeCapture();
  }
};

struct GroupCase {
  float masterDb;
  float musicDb;
  float sfxDb;
  float expected;  // steady output: music plays 0.1, sfx plays 0.2
};

TEST_F(MixingTest, GroupLevelsRouteMusicAndSfxThroughMaster) {
  PlayClip(ConstantClip(10.0, 0.1f), AudioGroup::Music);
  PlayClip(ConstantClip(10.0, 0.2f), AudioGroup::Sfx);
  const GroupCase cases[] = {
      {0.0f, 0.0f, 0.0f, 0.3f},        // both at 0 dB
      {0.0f, -80.0f, 0.0f, 0.2f},      // music muted, sfx untouched
      {0.0f, 0.0f, -80.0f, 0.1f},      // sfx muted, music untouched
      {-80.0f, 0.0f, 0.0f, 0.0f},      // master mutes both
      {0.0f, -6.0206f, 0.0f, 0.25f},   // music at half
      {-20.0f, 0.0f, -120.0f, 0.01f},  // master a tenth, sfx below the floor
  };
  for (const GroupCase& c : cases) {
    ASSERT_TRUE(audio.SetFloat("MasterEx", c.masterDb));
    ASSERT_TRUE(audio.SetFloat("MusicEx", c.musicDb));
    ASSERT_TRUE(audio.SetFloat("SfxEx", c.sfxDb));
    const auto out = Mix(0.05);
    EXPECT_NEAR(ChannelRms(out, 0, kSettle), c.expected, 1e-4)
        << "master " << c.masterDb << " music " << c.musicDb << " sfx " << c.sfxDb;
    EXPECT_NEAR(ChannelRms(out, 1, kSettle), c.expected, 1e-4);
  }
}

TEST_F(MixingTest, ExposedParametersByName) {
  float value = 123.0f;
  EXPECT_FALSE(audio.SetFloat("musicex", -10.0f));  // names are exact
  EXPECT_FALSE(audio.GetFloat("Music", value));
  EXPECT_EQ(value, 123.0f) << "out is untouched for an unknown name";
  ASSERT_TRUE(audio.GetFloat("SfxEx", value));
  EXPECT_EQ(value, 0.0f);
  ASSERT_TRUE(audio.SetFloat("MusicEx", -200.0f));
  ASSERT_TRUE(audio.GetFloat("MusicEx", value));
  EXPECT_EQ(value, -80.0f);
}

TEST_F(MixingTest, VolumeScalesTheLevelAndGlidesToIt) {
  const AudioSourceId id = PlayClip(ConstantClip(10.0, 0.4f));
  EXPECT_NEAR(ChannelRms(Mix(0.05), 0, kSettle), 0.4, 1e-5);
  audio.SetVolume(id, 0.5f);
  const auto out = Mix(0.05);
  EXPECT_NEAR(ChannelRms(out, 0, kSettle), 0.2, 1e-5);
  // The change is spread over the glide, not a jump between two samples.
  float biggestStep = 0.0f;
  for (std::size_t i = 2; i < out.size(); i += 2) biggestStep = std::max(biggestStep, std::abs(out[i] - out[i - 2]));
  EXPECT_LT(biggestStep, 0.2f / 50.0f);
  audio.SetVolume(id, 7.0f);  // clamped to 1
  EXPECT_EQ(audio.GetSettings(id).volume, 1.0f);
}

TEST_F(MixingTest, StartAndStopAreFadedNotClicked) {
  const AudioSourceId id = PlayClip(ConstantClip(10.0, 0.5f));
  auto out = Mix(0.02);
  audio.Stop(id);
  EXPECT_FALSE(audio.IsPlaying(id)) << "Stop takes effect at once; only the sound fades";
  const auto tail = Mix(0.02);
  out.insert(out.end(), tail.begin(), tail.end());
  EXPECT_LT(std::abs(out[0]), 0.02f);
  float biggestStep = 0.0f;
  for (std::size_t i = 2; i < out.size(); i += 2) biggestStep = std::max(biggestStep, std::abs(out[i] - out[i - 2]));
  EXPECT_LT(biggestStep, 0.5f / 50.0f);
  EXPECT_EQ(tail.back(), 0.0f) << "the fade ends in silence";
}

TEST_F(MixingTest, ThirtyTwoLoudSourcesStayWithinFullScale) {
  // Full-scale tones and squares, all in phase at the start: a raw sum of 32.
  const auto square = [] {
    std::vector<float> s(4800);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = (i / 60) % 2 ? -1.0f : 1.0f;
    return std::make_shared<const AudioClip>("square", 1, kAudioMixRate, std::move(s));
  }();
  const auto sine =
      std::make_shared<const AudioClip>("sine", 1, kAudioMixRate, audio_test::Sine(4800, 100.0f, kAudioMixRate, 1.0f));
  for (int i = 0; i < 32; ++i) {
    const AudioSourceId id = PlayClip(i % 2 ? square : sine);
    audio.SetLoop(id, true);
    audio.SetPitch(id, 1.0f + 0.01f * static_cast<float>(i));
  }
  const auto out = Mix(1.0);
  ASSERT_EQ(out.size(), 96000u);
  float peak = 0.0f;
  for (float v : out) {
    ASSERT_TRUE(std::isfinite(v));
    ASSERT_LE(std::abs(v), 1.0f);
    peak = std::max(peak, std::abs(v));
  }
  EXPECT_GT(peak, 0.85f) << "limited, not muted";
}

TEST_F(MixingTest, QuietMixPassesTheLimiterUnchanged) {
  const auto sine =
      std::make_shared<const AudioClip>("sine", 1, kAudioMixRate, audio_test::Sine(48000, 440.0f, kAudioMixRate, 0.8f));
  PlayClip(sine);
  const auto out = Mix(0.5);
  for (std::size_t i = kSettle; i < 24000; ++i) ASSERT_EQ(out[2 * i], sine->Samples()[i]) << "frame " << i;
}

TEST_F(MixingTest, PitchRaisesTheFrequency) {
  // A looped 100 Hz tone: pitch p plays 100 * p cycles per second, two zero
  // crossings per cycle.
  const auto tone =
      std::make_shared<const AudioClip>("tone", 1, kAudioMixRate, audio_test::Sine(4800, 100.0f, kAudioMixRate, 0.5f));
  for (float pitch : {0.5f, 1.0f, 2.0f, 3.0f}) {
    const AudioSourceId id = PlayClip(tone);
    audio.SetLoop(id, true);
    audio.SetPitch(id, pitch);
    const auto out = Mix(1.0);
    int crossings = 0;
    for (std::size_t i = 2; i < out.size(); i += 2) crossings += (out[i - 2] < 0.0f) != (out[i] < 0.0f);
    EXPECT_NEAR(crossings, 200.0f * pitch, 2.0f) << "pitch " << pitch;
    audio.DestroySource(id);
  }
}

struct SpatialCase {
  const char* label;
  glm::vec3 position;
  float blend;
  AudioRolloff rolloff;
  float left;
  float right;
};

TEST_F(MixingTest, PositionAttenuatesAndPans) {
  // Listener at the origin looking down -Z, so +X is to the right.
  audio.SetListener({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
  const SpatialCase cases[] = {
      {"ahead, inside min", {0, 0, -1}, 1.0f, AudioRolloff::Linear, 0.5f, 0.5f},
      {"ahead, linear half way", {0, 0, -6}, 1.0f, AudioRolloff::Linear, 0.25f, 0.25f},
      {"ahead, beyond linear max", {0, 0, -20}, 1.0f, AudioRolloff::Linear, 0.0f, 0.0f},
      {"ahead, inverse at 4x min", {0, 0, -8}, 1.0f, AudioRolloff::Inverse, 0.125f, 0.125f},
      {"hard right", {2, 0, 0}, 1.0f, AudioRolloff::Linear, 0.0f, 0.5f},
      {"hard left", {-2, 0, 0}, 1.0f, AudioRolloff::Linear, 0.5f, 0.0f},
      {"2D ignores position", {-20, 0, 0}, 0.0f, AudioRolloff::Linear, 0.5f, 0.5f},
  };
  for (const SpatialCase& c : cases) {
    const AudioSourceId id = PlayClip(ConstantClip(1.0, 0.5f));
    AudioSourceSettings s = audio.GetSettings(id);
    s.position = c.position;
    s.spatialBlend = c.blend;
    s.rolloff = c.rolloff;
    s.minDistance = 2.0f;
    s.maxDistance = 10.0f;
    audio.SetSettings(id, s);
    const auto out = Mix(0.05);
    EXPECT_NEAR(ChannelRms(out, 0, kSettle), c.left, 1e-4) << c.label;
    EXPECT_NEAR(ChannelRms(out, 1, kSettle), c.right, 1e-4) << c.label;
    audio.DestroySource(id);
  }
}

TEST_F(MixingTest, PanningFollowsTheListenerOrientation) {
  // Turned to face +X (up stays +Y): +Z is now on the right, +X straight ahead.
  audio.SetListener({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
  const AudioSourceId id = PlayClip(ConstantClip(1.0, 0.5f));
  audio.SetSpatialBlend(id, 1.0f);
  audio.SetPosition(id, {0.0f, 0.0f, 0.5f});
  auto out = Mix(0.05);
  EXPECT_NEAR(ChannelRms(out, 0, kSettle), 0.0, 1e-4);
  EXPECT_NEAR(ChannelRms(out, 1, kSettle), 0.5, 1e-4);
  audio.SetPosition(id, {0.5f, 0.0f, 0.0f});
  out = Mix(0.05);
  EXPECT_NEAR(ChannelRms(out, 0, kSettle), 0.5, 1e-4);
  EXPECT_NEAR(ChannelRms(out, 1, kSettle), 0.5, 1e-4);
}

TEST_F(MixingTest, StereoClipKeepsItsChannels) {
  std::vector<float> lr;
  for (int i = 0; i < 4800; ++i) lr.insert(lr.end(), {0.3f, -0.1f});
  PlayClip(std::make_shared<const AudioClip>("lr", 2, kAudioMixRate, std::move(lr)));
  const auto out = Mix(0.05);
  EXPECT_FLOAT_EQ(out[2 * kSettle], 0.3f);
  EXPECT_FLOAT_EQ(out[2 * kSettle + 1], -0.1f);
}

}  // namespace
}  // namespace dm
