// Every ease at its ends and its middle.
#include "packages/tween/ease.h"

#include <gtest/gtest.h>

namespace dm::tween {
namespace {

// The middle value tells apart curves that share their ends: InQuad gives 0.25 at 0.5 and OutQuad
// 0.75.
struct EaseCase {
  const char* name;
  Ease ease;
  float mid;  // value at 0.5
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

// Only the progress is clamped, not the result: at 0.5 InBack is below 0 and OutBack above 1, so
// callers must accept values outside 0..1.
TEST_P(EaseTest, StartsAtZeroEndsAtOneAndPassesTheMiddleValue) {
  const EaseCase& c = GetParam();
  EXPECT_NEAR(Evaluate(c.ease, 0.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.mid, 1e-5f);
  EXPECT_NEAR(Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
  // Progress outside 0..1 is held at the ends.
  EXPECT_NEAR(Evaluate(c.ease, -1.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(Evaluate(c.ease, 2.0f), 1.0f, 1e-6f);
}

// The last argument turns the name into the test's suffix, so names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, EaseTest,
    ::testing::Values(EaseCase{"Linear", Ease::Linear, 0.5f}, EaseCase{"InSine", Ease::InSine, 0.2928932f},
                      EaseCase{"OutSine", Ease::OutSine, 0.7071068f}, EaseCase{"InOutSine", Ease::InOutSine, 0.5f},
                      EaseCase{"InQuad", Ease::InQuad, 0.25f}, EaseCase{"OutQuad", Ease::OutQuad, 0.75f},
                      EaseCase{"InOutQuad", Ease::InOutQuad, 0.5f}, EaseCase{"InCubic", Ease::InCubic, 0.125f},
                      EaseCase{"OutCubic", Ease::OutCubic, 0.875f}, EaseCase{"InOutCubic", Ease::InOutCubic, 0.5f},
                      EaseCase{"InBack", Ease::InBack, -0.0876975f}, EaseCase{"OutBack", Ease::OutBack, 1.0876975f},
                      EaseCase{"InOutBack", Ease::InOutBack, 0.5f}, EaseCase{"InElastic", Ease::InElastic, -0.015625f},
                      EaseCase{"OutElastic", Ease::OutElastic, 1.015625f},
                      EaseCase{"InBounce", Ease::InBounce, 0.234375f},
                      EaseCase{"OutBounce", Ease::OutBounce, 0.765625f}),
    [](const auto& i) { return std::string(i.param.name); });

// The middle value 0.5 alone cannot tell these curves from Linear or show a lopsided half.
// Symmetry means f(t) + f(1 - t) = 1: for InOutQuad, 0.02 at 0.1 pairs with 0.98 at 0.9.
TEST(EaseShape, InOutCurvesAreSymmetric) {
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutBack})
    for (float t : {0.1f, 0.3f, 0.45f})
      EXPECT_NEAR(Evaluate(e, t) + Evaluate(e, 1.0f - t), 1.0f, 1e-5f) << static_cast<int>(e) << " at " << t;
}

}  // namespace
}  // namespace dm::tween
