/*
 * Converts between decibels and linear gain, treating -80 dB, a gain of 0.0001, as the floor of
 * silence.
 */
#include "engine/audio/decibels.h"

#include <cmath>

namespace dm {

float DbToGain(float db) {
  if (!(db > kAudioSilenceDb)) return 0.0f;  // also catches NaN
  return std::pow(10.0f, db / 20.0f);
}

float GainToDb(float gain) {
  const float floorGain = std::pow(10.0f, kAudioSilenceDb / 20.0f);
  if (!(gain > floorGain)) return kAudioSilenceDb;
  return 20.0f * std::log10(gain);
}

}  // namespace dm
