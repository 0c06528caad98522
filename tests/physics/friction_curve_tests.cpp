// The tyre friction curve: through the origin, up to the extremum, over to
// the asymptote and flat after it, mirrored for negative slip, times stiffness.
#include <gtest/gtest.h>

#include "engine/physics/wheel_friction.h"

namespace dm {
namespace {

struct CurveCase {
  float slip;
  float expected;
};

class FrictionCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(FrictionCurveTest, Evaluates) {
  const WheelFrictionCurve curve{0.4f, 1.2f, 0.8f, 0.6f, 0.5f};
  EXPECT_NEAR(curve.Evaluate(GetParam().slip), GetParam().expected, 1e-4f) << "slip " << GetParam().slip;
}

INSTANTIATE_TEST_SUITE_P(Table, FrictionCurveTest,
                         ::testing::Values(CurveCase{0.0f, 0.0f},            // no slip, no force
                                           CurveCase{0.4f, 0.6f},            // extremum 1.2 * stiffness 0.5
                                           CurveCase{-0.4f, 0.6f},           // mirrored
                                           CurveCase{0.6f, 0.45f},           // halfway down: cubic midpoint
                                           CurveCase{0.8f, 0.3f},            // asymptote 0.6 * 0.5
                                           CurveCase{3.0f, 0.3f},            // flat beyond
                                           CurveCase{0.2f, 0.6f * 0.6875f}));  // halfway up the rise

TEST(FrictionCurve, RisesMonotonicallyToTheExtremum) {
  const WheelFrictionCurve curve{0.3f, 1.0f, 0.9f, 0.7f, 1.0f};
  float previous = 0.0f;
  for (int i = 1; i <= 30; ++i) {
    const float v = curve.Evaluate(0.01f * static_cast<float>(i));
    EXPECT_GT(v, previous) << "slip " << 0.01f * static_cast<float>(i);
    previous = v;
  }
  EXPECT_FLOAT_EQ(curve.Peak(), 1.0f);
}

}  // namespace
}  // namespace dm
