// Clip construction and loading: read bytes, pick the decoder by signature,
// resample to the mix rate, wrap the result as an immutable shared clip.

#include "engine/audio/audio_clip.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_types.h"
#include "engine/audio/pcm_data.h"

namespace dm {

// Members initialise in declaration order, so channels_ is already 1 or 2 when frameCount_ divides
// by it, and samples.size() is read before the vector is moved into samples_. Reordering the
// fields in the class would break both.
AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels == 2 ? 2 : 1),
      sampleRate_(sampleRate > 0 ? sampleRate : kAudioMixRate),
      frameCount_(samples.size() / static_cast<std::size_t>(channels_)),
      samples_(std::move(samples)) {
  // Drops a trailing partial frame: 7 stereo values give 3 frames, so samples_ shrinks to 6.
  samples_.resize(frameCount_ * static_cast<std::size_t>(channels_));
}

double AudioClip::LengthSeconds() const { return static_cast<double>(frameCount_) / static_cast<double>(sampleRate_); }

ClipLoadResult LoadAudioClipFromMemory(std::span<const std::uint8_t> bytes, std::string_view name, int outputRate) {
  ClipLoadResult result;
  if (outputRate <= 0) {
    result.error = std::string(name) + ": output rate " + std::to_string(outputRate) + " is not positive";
    return result;
  }
  audio_detail::PcmData pcm;
  bool ok = false;
  // The size tests come first so memcmp cannot read past a short buffer. An empty span ends in the
  // header error below.
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    ok = audio_detail::DecodeWav(bytes, name, pcm, result.error);
  } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    ok = audio_detail::DecodeOggVorbis(bytes, name, pcm, result.error);
  } else {
    result.error = std::string(name) + ": header: neither a WAV (RIFF) nor an Ogg Vorbis file";
  }
  // The decoder wrote its message straight into result.error, so this returns a null clip together
  // with the reason.
  if (!ok) return result;
  auto samples = audio_detail::Resample(pcm.samples, pcm.channels, pcm.sampleRate, outputRate);
  result.clip = std::make_shared<const AudioClip>(std::string(name), pcm.channels, outputRate, std::move(samples));
  return result;
}

ClipLoadResult LoadAudioClipFromFile(const std::filesystem::path& path, int outputRate) {
  const std::string name = path.string();
  std::ifstream in(path, std::ios::binary);
  if (!in) return ClipLoadResult{nullptr, name + ": file: cannot open for reading"};
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return ClipLoadResult{nullptr, name + ": file: read error"};
  return LoadAudioClipFromMemory(bytes, name, outputRate);
}

}  // namespace dm
