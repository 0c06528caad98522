// Skid marks: strips continue from the last mark, start anew from -1, skip
// points too close, and keep a fixed number of segments.
#include "packages/vehicle/skidmarks.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace dm::vehicle {
namespace {

TEST(Skidmarks, StripsGrowAndTheOldestGoFirst) {
  Engine engine;
  Skidmarks& s = engine.world().CreateObject("Skidmarks").AddComponent<Skidmarks>();
  s.maxMarks = 5;
  const glm::vec3 up{0, 1, 0};
  int last = s.AddSkidMark({0, 0, 0}, up, 1.0f, -1);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(s.AddSkidMark({0, 0, -0.1f}, up, 1.0f, last), -1);  // too close
  last = s.AddSkidMark({0, 0, -1}, up, 1.0f, last);
  EXPECT_EQ(last, 1);
  const int other = s.AddSkidMark({3, 0, 0}, up, 1.0f, -1);  // a second strip
  EXPECT_EQ(other, 2);
  for (int i = 2; i < 6; ++i) last = s.AddSkidMark({0, 0, static_cast<float>(-i)}, up, 1.0f, last);
  EXPECT_EQ(s.markCount(), 5);
  EXPECT_EQ(last, 6);
  // An index that has been dropped starts a new strip instead of joining.
  EXPECT_GE(s.AddSkidMark({9, 0, 0}, up, 1.0f, 0), 0);
  EXPECT_EQ(s.markCount(), 5);
}

}  // namespace
}  // namespace dm::vehicle
