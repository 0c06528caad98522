// Load-time sample rate conversion. Linear interpolation: cheap, no ringing,
// and good enough for effects recorded at 44.1 kHz going to a 48 kHz mix.
// Strong downsampling (96 kHz files) would alias a little; our assets are
// authored at 44.1 or 48 kHz.

#include <algorithm>
#include <cmath>

#include "engine/audio/pcm_data.h"

namespace dm::audio_detail {

std::vector<float> ResampleLinear(const std::vector<float>& samples, int channels, int inputRate,
                                  int outputRate) {
  if (inputRate == outputRate || channels <= 0) return samples;
  const auto ch = static_cast<std::size_t>(channels);
  const std::size_t inFrames = samples.size() / ch;
  if (inFrames == 0) return {};
  const double ratio = static_cast<double>(inputRate) / static_cast<double>(outputRate);
  const auto outFrames = static_cast<std::size_t>(
      std::llround(static_cast<double>(inFrames) * static_cast<double>(outputRate) / static_cast<double>(inputRate)));
  std::vector<float> out(std::max<std::size_t>(outFrames, 1) * ch);
  for (std::size_t i = 0; i < out.size() / ch; ++i) {
    const double src = static_cast<double>(i) * ratio;
    std::size_t a = static_cast<std::size_t>(src);
    if (a >= inFrames) a = inFrames - 1;
    const std::size_t b = a + 1 < inFrames ? a + 1 : a;
    const auto t = static_cast<float>(src - static_cast<double>(a));
    for (std::size_t c = 0; c < ch; ++c) {
      const float x0 = samples[a * ch + c];
      const float x1 = samples[b * ch + c];
      out[i * ch + c] = x0 + (x1 - x0) * t;
    }
  }
  return out;
}

}  // namespace dm::audio_detail
