// The service on whatever SDL gives this machine. Build machines have no
// sound card, so this normally exercises the fallback to SDL's dummy driver
// and the real audio-thread callback path.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/audio/audio_test_util.h"

namespace dm {
namespace {

TEST(AudioDevice, AutoAlwaysOpensSomethingAndPlaysAClipToTheEnd) {
  AudioSystem audio(AudioDeviceRequest::Auto);
  ASSERT_FALSE(audio.DeviceLog().empty());
  if (audio.DeviceKind() != AudioDeviceKind::Null) {
    EXPECT_NE(audio.DeviceLog().find("opened output"), std::string::npos) << audio.DeviceLog();
  }
  const AudioSourceId id = audio.CreateSource();
  audio.SetClip(id, audio_test::ConstantClip(0.05, 0.2f));
  audio.Play(id);
  ASSERT_TRUE(audio.IsPlaying(id));
  if (audio.DeviceKind() == AudioDeviceKind::Null) {
    audio.Advance(0.05);
  } else {
    // SDL's thread pulls audio in real time; give it generous slack.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio.IsPlaying(id) && std::chrono::steady_clock::now() < giveUp) {
      audio.SetVolume(id, 0.5f);  // keep the game thread contending for the lock
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  EXPECT_FALSE(audio.IsPlaying(id)) << audio.DeviceLog();
}

TEST(AudioDevice, NullRequestGivesTheGameClockDevice) {
  AudioSystem audio(AudioDeviceRequest::Null);
  EXPECT_EQ(audio.DeviceKind(), AudioDeviceKind::Null);
  EXPECT_NE(audio.DeviceLog().find("null device"), std::string::npos) << audio.DeviceLog();
}

}  // namespace
}  // namespace dm
