#pragma once
// Internal: per-source state behind AudioSystem, and the copies a render
// pass works on while the lock is released.

#include <cstddef>
#include <cstdint>

#include "engine/audio/audio_system.h"
#include "engine/audio/voice_mixer.h"

namespace dm {
namespace audio_detail {

// Bounds the stop tails a game could pile up by restarting sounds faster
// than they fade; beyond this the oldest tails are simply dropped.
inline constexpr std::size_t kMaxFadingVoices = 128;

enum class Transport : std::uint8_t { Stopped, Playing, Paused };

// Owned by the game thread; a render writes back cursor and gains only while
// serial is unchanged.
struct SourceSlot {
  std::uint32_t generation = 1;
  bool alive = false;
  AudioClipPtr clip;
  AudioSourceSettings settings;
  Transport transport = Transport::Stopped;
  double cursor = 0.0;  // clip frames
  std::uint32_t serial = 0;
  GainRamp left;  // last gains the mixer reached, for smooth changes
  GainRamp right;
};

struct ActiveVoice {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  std::uint32_t serial = 0;
  AudioClipPtr clip;  // keeps voice.clip alive while mixing unlocked
  Voice voice;
  bool ended = false;
};

// A stopped sound still gliding to silence for a couple of milliseconds.
struct FadingVoice {
  AudioClipPtr clip;
  Voice voice;
};

}  // namespace audio_detail

}  // namespace dm
