// dB <-> gain conversion behind the exposed mixer parameters.

#include <gtest/gtest.h>

#include "engine/audio/decibels.h"

namespace dm {
namespace {

// One row pairs a decibel input with the expected gain and how far off it may be; a tolerance of 0
// demands the exact value.
struct DbCase {
  float db;
  float gain;
  float tolerance;
};

// Gain is 10^(dB/20), so -20 gives 0.1. At -80 that formula would give 1e-4, but the table wants
// exactly 0, while -79.9 must still give about 1.0116e-4.
TEST(Decibels, DbToGainTable) {
  const DbCase cases[] = {
      {0.0f, 1.0f, 0.0f},    {-6.02f, 0.5f, 0.001f}, {-20.0f, 0.1f, 1e-6f}, {-40.0f, 0.01f, 1e-7f},
      {6.02f, 2.0f, 0.005f}, {-80.0f, 0.0f, 0.0f},   {-120.0f, 0.0f, 0.0f}, {-79.9f, 1.0116e-4f, 1e-6f},
  };
  for (const DbCase& c : cases) EXPECT_NEAR(DbToGain(c.db), c.gain, c.tolerance) << c.db << " dB";
}

TEST(Decibels, GainToDbInvertsAndFloorsAtSilence) {
  // The inputs stay above the -80 dB floor, because a gain of 0 no longer tells which level it
  // came from.
  for (float db : {-60.0f, -20.0f, -6.0f, 0.0f, 12.0f}) EXPECT_NEAR(GainToDb(DbToGain(db)), db, 1e-4f);
  // A logarithm has no finite value for zero or negative gain, so both must return the silence
  // constant.
  EXPECT_EQ(GainToDb(0.0f), kAudioSilenceDb);
  EXPECT_EQ(GainToDb(-1.0f), kAudioSilenceDb);
}

}  // namespace
}  // namespace dm
