// Transport on the null device: clips end exactly when their length has
// passed on the game clock, and loop, pitch, pause and seek move that end.

#include <gtest/gtest.h>

#include "tests/audio/audio_test_util.h"

namespace dm {
namespace {

constexpr double kGameFrame = 1.0 / 60.0;

class PlaybackTest : public ::testing::Test, protected audio_test::NullAudioFixture {
 protected:
  // 0.5 s clip: 30 game frames at pitch 1.
  AudioClipPtr clip_ = audio_test::ConstantClip(0.5, 0.25f);
};

struct EndCase {
  float pitch;
  float volume;     // 0 takes the mixer's silent fast path, which must keep time too
  int framesToEnd;  // game frames of 1/60 s until the clip has played out
};

TEST_F(PlaybackTest, OneShotStopsExactlyWhenItsLengthHasPassed) {
  const EndCase cases[] = {{1.0f, 1.0f, 30}, {2.0f, 1.0f, 15}, {0.5f, 1.0f, 60}, {1.0f, 0.0f, 30}, {2.0f, 0.0f, 15}};
  for (const EndCase& c : cases) {
    const AudioSourceId id = audio.CreateSource();
    audio.SetClip(id, clip_);
    audio.SetPitch(id, c.pitch);
    audio.SetVolume(id, c.volume);
    audio.Play(id);
    for (int frame = 1; frame < c.framesToEnd; ++frame) {
      audio.Advance(kGameFrame);
      ASSERT_TRUE(audio.IsPlaying(id)) << "pitch " << c.pitch << " stopped early at frame " << frame;
    }
    audio.Advance(kGameFrame);
    EXPECT_FALSE(audio.IsPlaying(id)) << "pitch " << c.pitch;
    EXPECT_EQ(audio.GetTime(id), 0.0) << "a finished one-shot rewinds";
    audio.DestroySource(id);
  }
}

TEST_F(PlaybackTest, LoopingSourceKeepsPlayingAndWrapsItsTime) {
  const AudioSourceId id = audio.CreateSource();
  audio.SetClip(id, clip_);
  audio.SetLoop(id, true);
  audio.Play(id);
  audio.Advance(1.3);  // 2.6 loops
  EXPECT_TRUE(audio.IsPlaying(id));
  EXPECT_NEAR(audio.GetTime(id), 0.3, 1e-6);
  audio.SetLoop(id, false);  // the current pass finishes, then it stops
  audio.Advance(0.19);
  EXPECT_TRUE(audio.IsPlaying(id));
  audio.Advance(0.02);
  EXPECT_FALSE(audio.IsPlaying(id));
}

TEST_F(PlaybackTest, PauseKeepsTimeAndPlayResumes) {
  const AudioSourceId id = PlayClip(clip_);
  audio.Advance(0.2);
  audio.Pause(id);
  EXPECT_FALSE(audio.IsPlaying(id));
  EXPECT_TRUE(audio.IsPaused(id));
  audio.Advance(1.0);
  EXPECT_NEAR(audio.GetTime(id), 0.2, 1e-9);
  audio.Play(id);
  audio.Advance(0.29);
  EXPECT_TRUE(audio.IsPlaying(id));
  audio.Advance(0.01);
  EXPECT_FALSE(audio.IsPlaying(id));
}

TEST_F(PlaybackTest, SetTimeMovesTheEndAndStopRewinds) {
  const AudioSourceId id = PlayClip(clip_);
  audio.SetTime(id, 0.4);
  EXPECT_NEAR(audio.GetTime(id), 0.4, 1e-9);
  audio.Advance(0.09);
  EXPECT_TRUE(audio.IsPlaying(id));
  audio.Advance(0.01);
  EXPECT_FALSE(audio.IsPlaying(id));

  audio.SetTime(id, 0.1);  // seeking a stopped source sets where Play starts
  audio.Play(id);
  audio.Advance(0.1);
  EXPECT_NEAR(audio.GetTime(id), 0.2, 1e-9);
  audio.Stop(id);
  EXPECT_FALSE(audio.IsPlaying(id));
  EXPECT_EQ(audio.GetTime(id), 0.0);
  audio.SetTime(id, 99.0);
  EXPECT_NEAR(audio.GetTime(id), 0.5, 1e-9) << "clamped to the clip length";
}

TEST_F(PlaybackTest, StaleAndEmptySourcesAreHarmless) {
  const AudioSourceId empty = audio.CreateSource();
  audio.Play(empty);  // no clip: nothing to play
  EXPECT_FALSE(audio.IsPlaying(empty));

  const AudioSourceId gone = PlayClip(clip_);
  audio.DestroySource(gone);
  EXPECT_FALSE(audio.IsValid(gone));
  audio.Play(gone);
  EXPECT_FALSE(audio.IsPlaying(gone));

  const AudioSourceId reused = audio.CreateSource();  // takes the freed slot
  EXPECT_EQ(reused.index, gone.index);
  EXPECT_NE(reused, gone);
  audio.SetVolume(gone, 0.1f);
  EXPECT_EQ(audio.GetSettings(reused).volume, 1.0f) << "a stale id must not reach the new source";
  EXPECT_FALSE(audio.IsValid(AudioSourceId{}));
}

}  // namespace
}  // namespace dm
