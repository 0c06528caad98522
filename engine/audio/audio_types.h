#pragma once
// Small value types shared by the audio service and whatever wraps it (the
// scene's audio component, settings screens). No library headers here.

#include <cstdint>
#include <optional>
#include <string_view>

namespace dm {

// Everything is mixed at one fixed rate in interleaved stereo float. Clips are
// resampled to this rate when they are loaded so the mixer never converts.
inline constexpr int kAudioMixRate = 48000;
inline constexpr int kAudioMixChannels = 2;

// Output groups. Music and Sfx feed Master; a source routed to Master skips
// the sub-group level.
enum class AudioGroup : std::uint8_t { Master, Music, Sfx };

// How a 3D source fades between its minimum and maximum distance.
enum class AudioRolloff : std::uint8_t {
  Linear,   // full level up to min, falls in a straight line to silence at max
  Inverse,  // min / distance, distance clamped to [min, max]
};

// Which output the service ended up with.
enum class AudioDeviceKind : std::uint8_t {
  Hardware,  // an SDL device on a real driver, pulled by SDL's audio thread
  Dummy,     // SDL's "dummy" driver: pulled in real time, sound goes nowhere
  Null,      // no SDL at all; audio only moves when the game calls Advance()
};

// What the game asks for at start-up. Auto falls back Hardware -> Dummy ->
// Null and never fails; Null is for headless runs on the game's own clock.
enum class AudioDeviceRequest : std::uint8_t { Auto, Null };

// Handle to a source owned by the AudioSystem. Generation 0 is never handed
// out, so a default-constructed id is always invalid; a destroyed source's id
// goes stale because its slot's generation moves on.
struct AudioSourceId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  bool IsNull() const { return generation == 0; }
  friend bool operator==(const AudioSourceId&, const AudioSourceId&) = default;
};

// "Master", "Music", "Sfx" (exact, case-sensitive) for saved scenes and tools.
std::optional<AudioGroup> AudioGroupFromName(std::string_view name);
std::string_view AudioGroupName(AudioGroup group);

}  // namespace dm
