// Cost of one 10 ms mix (480 frames at 48 kHz) with 32 sources playing, the
// work SDL's audio thread does per callback. Runs on the null device so the
// measurement is the mixer alone: snapshot under the lock, voices, limiter.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/audio_system.h"

namespace {

dm::AudioClipPtr MakeTone(int channels, float hz) {
  const int frames = dm::kAudioMixRate;  // one second, looped
  std::vector<float> samples(static_cast<std::size_t>(frames * channels));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i / static_cast<std::size_t>(channels)) / static_cast<float>(dm::kAudioMixRate);
    samples[i] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * hz * t);
  }
  return std::make_shared<const dm::AudioClip>("tone", channels, dm::kAudioMixRate, std::move(samples));
}

// Mixed like a game scene: half mono 3D sources around the listener at
// varied pitch, half stereo 2D sources (music, ambience, UI).
void BM_Mix32Sources10ms(benchmark::State& state) {
  dm::AudioSystem audio(dm::AudioDeviceRequest::Null);
  const dm::AudioClipPtr mono = MakeTone(1, 220.0f);
  const dm::AudioClipPtr stereo = MakeTone(2, 330.0f);
  for (int i = 0; i < 32; ++i) {
    const dm::AudioSourceId id = audio.CreateSource();
    const bool spatial = i % 2 == 0;
    audio.SetClip(id, spatial ? mono : stereo);
    dm::AudioSourceSettings s;
    s.loop = true;
    s.volume = 0.5f;
    s.pitch = spatial ? 0.8f + 0.02f * static_cast<float>(i) : 1.0f;
    s.spatialBlend = spatial ? 1.0f : 0.0f;
    s.position = {static_cast<float>(i) - 16.0f, 0.0f, -5.0f};
    s.minDistance = 2.0f;
    s.maxDistance = 50.0f;
    s.group = i % 4 == 1 ? dm::AudioGroup::Music : dm::AudioGroup::Sfx;
    audio.SetSettings(id, s);
    audio.Play(id);
  }
  constexpr double kBlockSeconds = 480.0 / dm::kAudioMixRate;
  audio.Advance(kBlockSeconds);  // past the start glides
  for (auto _ : state) audio.Advance(kBlockSeconds);
  state.SetItemsProcessed(state.iterations() * 480);
}
BENCHMARK(BM_Mix32Sources10ms)->Unit(benchmark::kMicrosecond);

}  // namespace
