#pragma once
// Level conversions for the mixer groups. Levels are edited in dB because
// that is how loudness is perceived; the mixer multiplies by linear gain.

namespace dm {

// At or below this a level means silence (gain exactly 0).
inline constexpr float kAudioSilenceDb = -80.0f;
// Upper bound accepted for a group level; keeps a typo from deafening anyone.
inline constexpr float kAudioMaxDb = 20.0f;

// 0 dB -> 1, -6.02 dB -> ~0.5, -20 dB -> 0.1, <= -80 dB -> 0.
float DbToGain(float db);
// Inverse of DbToGain; gain <= 0 (or below the silence floor) -> -80.
float GainToDb(float gain);

}  // namespace dm
