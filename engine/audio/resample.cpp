// Load-time sample rate conversion with a windowed-sinc filter.
//
// Each output frame is a weighted sum of the input frames within
// kHalfTaps zero crossings of its position. The kernel's cutoff sits at the
// lower of the two Nyquist frequencies, so downsampling (a 96 kHz file into
// the 48 kHz mix) removes what the output cannot hold instead of folding it
// back as aliasing, and upsampling (44.1 kHz) keeps the top octave that
// linear interpolation would dull. Cost is about 2 * kHalfTaps multiply-adds
// per output sample (twice that when halving the rate), paid once at load.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>

#include "engine/audio/pcm_data.h"

namespace dm::audio_detail {
namespace {

constexpr int kHalfTaps = 16;     // zero crossings each side of the centre
constexpr int kTableSteps = 256;  // kernel table entries per zero crossing

// sinc(x) * Blackman window, for x in [0, kHalfTaps], tabulated once.
class SincTable {
 public:
  SincTable() {
    for (int i = 0; i < kSize; ++i) {
      const double x = static_cast<double>(i) / kTableSteps;
      const double u = std::min(x / kHalfTaps, 1.0);
      const double window = 0.42 + 0.5 * std::cos(std::numbers::pi * u) + 0.08 * std::cos(2.0 * std::numbers::pi * u);
      const double sinc = x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
      values_[static_cast<std::size_t>(i)] = static_cast<float>(sinc * window);
    }
  }
  // Kernel at distance |x| (in zero crossings), linearly interpolated.
  float At(double x) const {
    const double scaled = x * kTableSteps;
    const auto i = static_cast<std::size_t>(scaled);
    if (i + 1 >= values_.size()) return 0.0f;
    const auto t = static_cast<float>(scaled - static_cast<double>(i));
    return values_[i] + (values_[i + 1] - values_[i]) * t;
  }

 private:
  static constexpr int kSize = kHalfTaps * kTableSteps + 2;
  std::array<float, kSize> values_{};
};

const SincTable& Kernel() {
  static const SincTable table;
  return table;
}

// Weights for every output position. The rates reduce to a ratio p/q, so
// output frame i sits at input frame (i * p) / q plus phase (i * p) % q / q,
// and only q distinct weight sets exist (160 for 44.1 -> 48 kHz). Odd rates
// with a large q share kMaxPhases sets, rounding each position to 1/2048 of
// an input frame. Each set is normalised to sum 1, which keeps DC gain exact.
constexpr std::int64_t kMaxPhases = 1024;

class PhaseWeights {
 public:
  PhaseWeights(std::int64_t phases, double cutoff, int radius)
      : phases_(phases), taps_(2 * radius + 1), radius_(radius) {
    weights_.resize(static_cast<std::size_t>(phases_ * taps_));
    const SincTable& kernel = Kernel();
    for (std::int64_t phase = 0; phase < phases_; ++phase) {
      const double offset = static_cast<double>(phase) / static_cast<double>(phases_);
      float* w = &weights_[static_cast<std::size_t>(phase * taps_)];
      float sum = 0.0f;
      for (int k = 0; k < taps_; ++k) {
        w[k] = kernel.At(std::abs(offset - static_cast<double>(k - radius_)) * cutoff);
        sum += w[k];
      }
      for (int k = 0; k < taps_; ++k) w[k] /= sum;
    }
  }
  const float* For(std::int64_t phase) const { return &weights_[static_cast<std::size_t>(phase * taps_)]; }
  int Taps() const { return taps_; }
  int Radius() const { return radius_; }

 private:
  std::int64_t phases_;
  int taps_;
  int radius_;
  std::vector<float> weights_;
};

}  // namespace

std::vector<float> Resample(const std::vector<float>& samples, int channels, int inputRate, int outputRate) {
  // Decoders only produce mono or stereo; anything else is passed through.
  if (inputRate == outputRate || channels < 1 || channels > 2 || inputRate <= 0 || outputRate <= 0) return samples;
  const auto ch = static_cast<std::size_t>(channels);
  const std::size_t inFrames = samples.size() / ch;
  if (inFrames == 0) return {};
  const std::int64_t divisor = std::gcd<std::int64_t>(inputRate, outputRate);
  const std::int64_t p = inputRate / divisor;   // input frames per q output frames
  const std::int64_t q = outputRate / divisor;  // <= 384000 since rates are bounded
  const auto outFrames =
      std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(static_cast<double>(inFrames) *
                                                                     static_cast<double>(q) / static_cast<double>(p))));
  const double cutoff = std::min(1.0, static_cast<double>(q) / static_cast<double>(p));  // of the input Nyquist
  const int radius = static_cast<int>(std::ceil(kHalfTaps / cutoff));                    // input frames each side
  const std::int64_t phases = std::min(q, kMaxPhases);
  const PhaseWeights weights(phases, cutoff, radius);
  const auto lastFrame = static_cast<std::int64_t>(inFrames) - 1;

  std::vector<float> out(outFrames * ch);
  for (std::size_t i = 0; i < outFrames; ++i) {
    const std::int64_t pos = static_cast<std::int64_t>(i) * p;
    std::int64_t base = pos / q;
    std::int64_t phase = pos % q;
    if (phases != q) {
      phase = (phase * phases + q / 2) / q;  // nearest shared phase
      if (phase == phases) {
        phase = 0;
        ++base;
      }
    }
    const float* w = weights.For(phase);
    const std::int64_t first = base - weights.Radius();
    float acc[2] = {0.0f, 0.0f};
    if (first >= 0 && first + weights.Taps() - 1 <= lastFrame) {
      const float* frame = &samples[static_cast<std::size_t>(first) * ch];
      if (ch == 1) {
        for (int k = 0; k < weights.Taps(); ++k) acc[0] += w[k] * frame[k];
      } else {
        for (int k = 0; k < weights.Taps(); ++k) {
          acc[0] += w[k] * frame[2 * k];
          acc[1] += w[k] * frame[2 * k + 1];
        }
      }
    } else {
      // Near the clip's edges part of the window falls outside; dividing by
      // the weights actually used keeps the level there too.
      float used = 0.0f;
      for (int k = 0; k < weights.Taps(); ++k) {
        const std::int64_t j = first + k;
        if (j < 0 || j > lastFrame) continue;
        for (std::size_t c = 0; c < ch; ++c) acc[c] += w[k] * samples[static_cast<std::size_t>(j) * ch + c];
        used += w[k];
      }
      for (std::size_t c = 0; c < ch; ++c) acc[c] = used > 1e-3f ? acc[c] / used : 0.0f;
    }
    for (std::size_t c = 0; c < ch; ++c) out[i * ch + c] = acc[c];
  }
  return out;
}

}  // namespace dm::audio_detail
