#pragma once
// Helpers shared by the audio tests: hand-built WAV files, tones, and level
// measurements on captured output.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"

namespace dm::audio_test {

inline void PutU16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}
inline void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A canonical RIFF/WAVE file: format 1 (PCM, 8/16 bits) or 3 (float, 32 bits).
// `samples` are interleaved floats in [-1, 1]. An odd-sized "LIST" chunk sits
// before "fmt " so readers must honour chunk padding.
inline std::vector<std::uint8_t> MakeWav(int format, int bits, int channels, int rate,
                                         const std::vector<float>& samples) {
  std::vector<std::uint8_t> data;
  for (float s : samples) {
    if (format == 3) {
      std::uint32_t raw = 0;
      std::memcpy(&raw, &s, sizeof raw);
      PutU32(data, raw);
    } else if (bits == 8) {
      data.push_back(static_cast<std::uint8_t>(std::lround(s * 127.0f) + 128));
    } else {
      PutU16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
    }
  }
  std::vector<std::uint8_t> b;
  PutTag(b, "RIFF");
  PutU32(b, 0);  // patched below
  PutTag(b, "WAVE");
  PutTag(b, "LIST");
  PutU32(b, 3);
  PutTag(b, "abc");  // 3 bytes + the pad byte (the terminating 0)
  PutTag(b, "fmt ");
  PutU32(b, 16);
  PutU16(b, static_cast<std::uint32_t>(format));
  PutU16(b, static_cast<std::uint32_t>(channels));
  PutU32(b, static_cast<std::uint32_t>(rate));
  const int blockAlign = channels * bits / 8;
  PutU32(b, static_cast<std::uint32_t>(rate * blockAlign));
  PutU16(b, static_cast<std::uint32_t>(blockAlign));
  PutU16(b, static_cast<std::uint32_t>(bits));
  PutTag(b, "data");
  PutU32(b, static_cast<std::uint32_t>(data.size()));
  for (std::uint8_t byte : data) b.push_back(byte);
  const auto riffSize = static_cast<std::uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riffSize, 4);  // little-endian host
  return b;
}

// `frames` frames of a sine at `hz` (mono), sampled at `rate`.
inline std::vector<float> Sine(int frames, float hz, int rate, float amplitude) {
  std::vector<float> out(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const float phase = 2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / static_cast<float>(rate);
    out[static_cast<std::size_t>(i)] = amplitude * std::sin(phase);
  }
  return out;
}

// A mono clip at the mix rate holding a constant level: easy to measure.
inline AudioClipPtr ConstantClip(double seconds, float level) {
  const auto frames = static_cast<std::size_t>(std::llround(seconds * kAudioMixRate));
  return std::make_shared<const AudioClip>("constant", 1, kAudioMixRate, std::vector<float>(frames, level));
}

// RMS of one channel (0 = left, 1 = right) of interleaved stereo, skipping
// the first `skipFrames` frames (the start-up gain glide).
inline double ChannelRms(const std::vector<float>& stereo, int channel, std::size_t skipFrames = 0) {
  double sum = 0.0;
  std::size_t n = 0;
  for (std::size_t i = skipFrames * 2 + static_cast<std::size_t>(channel); i < stereo.size(); i += 2) {
    sum += static_cast<double>(stereo[i]) * static_cast<double>(stereo[i]);
    ++n;
  }
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

// A service on the null device with capture on: deterministic and headless.
class NullAudioFixture {
 public:
  NullAudioFixture() : audio(AudioDeviceRequest::Null) { audio.SetCaptureEnabled(true); }

  AudioSourceId PlayClip(const AudioClipPtr& clip, AudioGroup group = AudioGroup::Sfx) {
    const AudioSourceId id = audio.CreateSource();
    audio.SetClip(id, clip);
    audio.SetGroup(id, group);
    audio.Play(id);
    return id;
  }

  AudioSystem audio;
};

}  // namespace dm::audio_test
