#include "engine/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dm::audio_detail {
namespace {

float SoftClip(float x) {
  constexpr float knee = Limiter::kLimitThreshold;
  constexpr float room = 1.0f - knee;
  if (!std::isfinite(x)) return 0.0f;
  const float a = std::abs(x);
  if (a <= knee) return x;
  const float bent = knee + room * std::tanh((a - knee) / room);
  return std::copysign(std::min(bent, 1.0f), x);
}

// Cursors move on a 32.32 fixed-point grid while mixing: integer steps are
// exact (pitch 1, 2, 0.5 never drift, so clips end on the exact frame) and
// splitting index from fraction is a shift and a mask. Clips must be shorter
// than 2^32 frames (a day at 48 kHz).
constexpr double kFixedOne = 4294967296.0;  // 2^32
constexpr float kFixedToFraction = 1.0f / 4294967296.0f;

std::uint64_t ToFixed(double frames) { return static_cast<std::uint64_t>(std::max(frames, 0.0) * kFixedOne); }
double FromFixed(std::uint64_t fixed) { return static_cast<double>(fixed) / kFixedOne; }
std::uint64_t StepToFixed(double step) {
  return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::llround(step * kFixedOne)));
}

// Wraps a looping cursor or parks a one-shot at the end; false = finished.
bool WrapOrEnd(std::uint64_t& pos, std::uint64_t end, bool loop) {
  if (pos < end) return true;
  if (!loop) {
    pos = end;
    return false;
  }
  pos %= end;
  return true;
}

// Settled at silence: only the cursor has to move.
bool SkipSilent(Voice& voice, int frames, std::uint64_t end) {
  std::uint64_t pos = ToFixed(voice.cursor) + StepToFixed(voice.step) * static_cast<std::uint64_t>(frames);
  const bool alive = WrapOrEnd(pos, end, voice.loop);
  voice.cursor = FromFixed(pos);
  return alive;
}

template <bool kStereo>
inline void Fetch(const float* samples, std::size_t count, bool loop, std::uint64_t pos, float& l, float& r) {
  const auto a = static_cast<std::size_t>(pos >> 32);
  const std::size_t b = a + 1 < count ? a + 1 : (loop ? 0 : a);
  const float t = static_cast<float>(static_cast<std::uint32_t>(pos)) * kFixedToFraction;
  if constexpr (kStereo) {
    l = samples[2 * a] + (samples[2 * b] - samples[2 * a]) * t;
    r = samples[2 * a + 1] + (samples[2 * b + 1] - samples[2 * a + 1]) * t;
  } else {
    l = r = samples[a] + (samples[b] - samples[a]) * t;
  }
}

// The block is cut into segments that cannot reach the clip's end, so the
// per-frame work is fetch, scale, add; gain glides run sample by sample only
// while they last.
template <bool kStereo>
bool MixVoiceLoop(Voice& voice, float* accum, int frames, std::uint64_t end) {
  const std::size_t count = voice.clip->FrameCount();
  const float* samples = voice.clip->Samples().data();
  const std::uint64_t step = StepToFixed(voice.step);
  const bool loop = voice.loop;
  std::uint64_t pos = ToFixed(voice.cursor);
  bool alive = true;
  int i = 0;
  for (;;) {
    alive = WrapOrEnd(pos, end, loop);
    if (!alive || i >= frames) break;
    const std::uint64_t untilEnd = (end - pos + step - 1) / step;  // >= 1 frame
    const int segmentEnd =
        i + static_cast<int>(std::min<std::uint64_t>(untilEnd, static_cast<std::uint64_t>(frames - i)));
    float l = 0.0f;
    float r = 0.0f;
    for (; i < segmentEnd && !(voice.left.Settled() && voice.right.Settled()); ++i) {
      Fetch<kStereo>(samples, count, loop, pos, l, r);
      accum[2 * i] += l * voice.left.Next();
      accum[2 * i + 1] += r * voice.right.Next();
      pos += step;
    }
    const float gainL = voice.left.current;
    const float gainR = voice.right.current;
    for (; i < segmentEnd; ++i) {
      Fetch<kStereo>(samples, count, loop, pos, l, r);
      accum[2 * i] += l * gainL;
      accum[2 * i + 1] += r * gainR;
      pos += step;
    }
  }
  voice.cursor = FromFixed(pos);
  return alive;
}

}  // namespace

bool MixVoice(Voice& voice, float* accum, int frames) {
  const std::size_t count = voice.clip->FrameCount();
  if (count == 0) return false;
  const std::uint64_t end = static_cast<std::uint64_t>(count) << 32;
  if (voice.left.Settled() && voice.right.Settled() && voice.left.current == 0.0f && voice.right.current == 0.0f) {
    return SkipSilent(voice, frames, end);
  }
  return voice.clip->Channels() == 2 ? MixVoiceLoop<true>(voice, accum, frames, end)
                                     : MixVoiceLoop<false>(voice, accum, frames, end);
}

void Limiter::Process(float* interleaved, int frames) {
  // Per-sample smoothing factors for 1 ms attack and 100 ms release at 48 kHz.
  constexpr float attack = 0.0206f;
  constexpr float release = 0.99979f;
  for (int i = 0; i < frames; ++i) {
    float& l = interleaved[2 * i];
    float& r = interleaved[2 * i + 1];
    float peak = std::max(std::abs(l), std::abs(r));
    if (!std::isfinite(peak)) {
      l = r = peak = 0.0f;
    }
    envelope_ = peak > envelope_ ? envelope_ + (peak - envelope_) * attack : peak + (envelope_ - peak) * release;
    const float gain = envelope_ > kLimitThreshold ? kLimitThreshold / envelope_ : 1.0f;
    l = SoftClip(l * gain);
    r = SoftClip(r * gain);
  }
}

}  // namespace dm::audio_detail
