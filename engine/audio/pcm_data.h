#pragma once
// Internal: raw decoder output before resampling, and the decoder entry
// points. Not part of the audio service's public surface.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm::audio_detail {

struct PcmData {
  int channels = 0;
  int sampleRate = 0;
  std::vector<float> samples;  // interleaved, frames * channels
};

// Each returns false and fills `error` (already prefixed with `name`) when
// the bytes are not a file it can decode.
bool DecodeWav(std::span<const std::uint8_t> bytes, std::string_view name, PcmData& out, std::string& error);
bool DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string_view name, PcmData& out, std::string& error);

// Band-limited (windowed-sinc) sample rate conversion; the result has
// round(frames * outputRate / inputRate) frames, at least one.
std::vector<float> Resample(const std::vector<float>& samples, int channels, int inputRate, int outputRate);

}  // namespace dm::audio_detail
