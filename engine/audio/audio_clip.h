#pragma once
// A decoded sound, ready to mix: float samples at the mix rate, mono or
// interleaved stereo. Clips are immutable once loaded and shared by pointer,
// so the mixer thread can read one while the game thread drops its reference.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

class AudioClip {
 public:
  // `samples` holds frames * channels values; channels is 1 or 2.
  AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  std::size_t FrameCount() const { return frameCount_; }
  double LengthSeconds() const;
  std::span<const float> Samples() const { return samples_; }

 private:
  std::string name_;
  int channels_;
  int sampleRate_;
  std::size_t frameCount_;
  std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Outcome of a load: either a clip or a message of the form
// "<file>: <field>: <problem>". Never throws for bad data.
struct ClipLoadResult {
  AudioClipPtr clip;
  std::string error;

  explicit operator bool() const { return clip != nullptr; }
};

// Decodes WAV (PCM 8/16/24-bit, float 32) or Ogg Vorbis, chosen by the
// file's first bytes, and resamples to `outputRate`.
ClipLoadResult LoadAudioClipFromFile(const std::filesystem::path& path, int outputRate);
// Same from bytes already in memory; `name` is used in errors and as Name().
ClipLoadResult LoadAudioClipFromMemory(std::span<const std::uint8_t> bytes, std::string_view name, int outputRate);

}  // namespace dm
