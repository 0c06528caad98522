#pragma once
// Internal: the sample loop. Renders one playing clip into a float stereo
// accumulator, and limits the summed result into [-1, 1]. No locking and no
// allocation, so it can run on SDL's audio thread.

#include "engine/audio/audio_clip.h"

namespace dm::audio_detail {

// Gain changes (start, stop, volume, panning) glide over this many frames
// (2 ms) so a jump in level never becomes an audible click.
inline constexpr int kGainRampFrames = 96;

// A per-ear gain that moves towards its target in a straight line.
struct GainRamp {
  float current = 0.0f;
  float target = 0.0f;
  float step = 0.0f;
  int remaining = 0;

  void SetTarget(float value) {
    if (value == target) return;
    target = value;
    remaining = kGainRampFrames;
    step = (target - current) / static_cast<float>(kGainRampFrames);
  }
  // Jump straight to a level (used when a voice starts from silence anew).
  void Reset(float value) {
    current = target = value;
    step = 0.0f;
    remaining = 0;
  }
  float Next() {
    if (remaining > 0) {
      current = --remaining == 0 ? target : current + step;
    }
    return current;
  }
  bool Settled() const { return remaining == 0; }
};

struct Voice {
  const AudioClip* clip = nullptr;  // kept alive by whoever owns the Voice
  double cursor = 0.0;              // position in clip frames
  double step = 1.0;                // clip frames per output frame (pitch)
  bool loop = false;
  GainRamp left;
  GainRamp right;
};

// Adds `frames` frames of the voice into `accum` (interleaved stereo) and
// moves its cursor. Returns false once a non-looping clip has run out, in the
// same call that produced its last frame.
bool MixVoice(Voice& voice, float* accum, int frames);

// Smooth output stage: a peak follower (1 ms attack, 100 ms release) turns
// the mix down when it goes above kLimitThreshold, and a soft knee above the
// same level bends whatever still overshoots towards 1 without reaching it.
// Signals that stay below the threshold pass through unchanged.
class Limiter {
 public:
  static constexpr float kLimitThreshold = 0.9f;
  void Process(float* interleaved, int frames);

 private:
  float envelope_ = 0.0f;
};

}  // namespace dm::audio_detail
