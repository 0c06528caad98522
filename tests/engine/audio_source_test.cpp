// AudioSource components on the game's clock: a clip ends on time, one-shots
// overlap, and a source stops with its object.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/data/assets.h"
#include "tests/engine/engine_fixture.h"

namespace dm::test {
namespace {

// Builds a mono square wave that flips sign every 40 samples, beginning at -0.25. The level is
// 0.25 throughout, so any stretch of it has a known peak. The frame count is truncated to a whole
// number.
AudioClipPtr Tone(double seconds) {
  const auto frames = static_cast<size_t>(seconds * kAudioMixRate);
  std::vector<float> samples(frames);
  for (size_t i = 0; i < frames; ++i) samples[i] = (i / 40) % 2 ? 0.25f : -0.25f;
  return std::make_shared<AudioClip>("tone", 1, kAudioMixRate, std::move(samples));
}

// Puts an audio engine on the test engine's list of systems. With the null device, sound advances
// through Frames() alone, so end times can be checked to the frame.
class AudioSourceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine.AddSystem(audio);
  }
  // The audio member belongs to the derived class and is destroyed before the base's engine, so it
  // has to be taken off the engine first.
  void TearDown() override { engine.RemoveSystem(audio); }
  AudioEngine audio{AudioDeviceRequest::Null};
};

TEST_F(AudioSourceTest, AClipEndsOnTheGameClock) {
  AudioSource& s = world().CreateObject("S").AddComponent<AudioSource>();
  s.clip = Tone(0.5);
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  // 0.5 s is 30 frames. The checks at 29 and 31 leave one frame of margin on each side of the end.
  Frames(29);
  EXPECT_TRUE(s.isPlaying());
  Frames(2);  // 31 frames > 0.5 s
  EXPECT_FALSE(s.isPlaying());
  s.loop = true;
  s.Play();
  // 120 frames are 2 s, four passes of the 0.5 s clip.
  Frames(120);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndStopWithTheObject) {
  GameObject& go = world().CreateObject("S");
  // On an active object Awake runs inside AddComponent, before clip and playOnAwake could be set.
  // Deactivating first delays it until both are in place.
  go.SetActive(false);
  AudioSource& s = go.AddComponent<AudioSource>();
  s.clip = Tone(2.0);
  s.playOnAwake = true;
  EXPECT_FALSE(s.isPlaying());
  go.SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  go.SetActive(false);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, GroupLevelsSilenceTheirSources) {
  audio.system().SetCaptureEnabled(true);
  AudioSource& s = world().CreateObject("S").AddComponent<AudioSource>();
  s.clip = Tone(2.0);
  s.outputAudioMixerGroup = AudioGroup::Music;
  s.Play();
  Frames(6);
  // Taking the capture also empties it, so the next one holds only what was mixed after the level
  // change.
  auto loud = audio.system().TakeCapture();
  ASSERT_TRUE(audio.system().SetFloat("MusicEx", -80.0f));
  Frames(6);
  auto quiet = audio.system().TakeCapture();
  auto peak = [](const std::vector<float>& v, size_t from) {
    float p = 0;
    for (size_t i = from; i < v.size(); ++i) p = std::max(p, std::abs(v[i]));
    return p;
  };
  EXPECT_GT(peak(loud, 0), 0.1f);
  EXPECT_LT(peak(quiet, quiet.size() / 2), 1e-4f);  // after the short glide
}

TEST_F(AudioSourceTest, LongSoundsDecodeWhenPlayedAndOnlyWhilePlayed) {
  Assets::SetRoot(std::string(DM_SOURCE_DIR) + "/assets");
  AudioClipPtr track = audio.Clip("sounds/music_1");
  ASSERT_TRUE(track);
  EXPECT_TRUE(audio.IsDeferred(track.get()));                            // nothing decoded yet
  EXPECT_FALSE(audio.IsDeferred(audio.Clip("sounds/btn_click").get()));  // short: decoded at once
  AudioSource& s = world().CreateObject("Music").AddComponent<AudioSource>();
  s.clip = track;
  s.Play();
  EXPECT_TRUE(s.isPlaying());  // counts as playing while it decodes
  AudioClipPtr decoded;
  // Decoding takes real time, so the loop sleeps between frames. 500 rounds of 10 ms give it about
  // 5 s.
  for (int i = 0; i < 500 && !decoded; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Frames();
    decoded = audio.Resolve(track);
  }
  ASSERT_TRUE(decoded) << "the track did not decode within 5 s";
  EXPECT_GT(decoded->LengthSeconds(), 60.0);
  // At most 500 frames, about 8.3 s of game time, have passed in the loop, far less than the
  // clip's 60 s, so it cannot have run out by itself.
  EXPECT_TRUE(s.isPlaying());
  // Another track on the same source lets the first one go.
  std::weak_ptr<const AudioClip> first = decoded;
  // The test's own reference has to go, or the weak pointer could never expire.
  decoded.reset();
  s.clip = audio.Clip("sounds/music_2");
  s.Play();
  for (int i = 0; i < 500 && s.isPlaying() && !audio.Resolve(s.clip); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Frames();
  }
  Frames();
  EXPECT_TRUE(first.expired());
}

}  // namespace
}  // namespace dm::test
