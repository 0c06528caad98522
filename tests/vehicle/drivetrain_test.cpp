// The drivetrain parts: torque curve, engine start and speed, gear choice
// within a direction, indicator blinking, driving aids and torque split.
#include "packages/vehicle/drivetrain.h"

#include <gtest/gtest.h>

namespace dm::vehicle {
namespace {

TEST(TorqueCurve, InterpolatesAndStaysFlatBeyondItsEnds) {
  TorqueCurve c;
  c.points = {{{1000, 0.5f}, {2000, 1.0f}}};
  struct Case {
    float rpm, value;
  };
  for (const Case& k : {Case{0, 0.5f}, Case{1000, 0.5f}, Case{1500, 0.75f}, Case{2000, 1.0f}, Case{9000, 1.0f}})
    EXPECT_FLOAT_EQ(c.At(k.rpm), k.value) << k.rpm;
}

TEST(EngineModel, StartsAfterItsDelayOrAtOnceAndStops) {
  EngineModel e;
  e.startDelay = 1.0f;
  e.BeginStart();
  EXPECT_EQ(e.state(), EngineState::Starting);
  EXPECT_EQ(e.Torque(1.0f), 0.0f);  // no drive while cranking
  float t = 0;
  bool started = false;
  while (!started && t < 2.0f) {
    started = e.UpdateStart(0.02f);
    t += 0.02f;
  }
  EXPECT_TRUE(started);
  EXPECT_NEAR(t, 1.0f, 0.021f);
  EXPECT_GE(e.rpm(), e.idleRpm);
  e.Stop();
  EXPECT_FALSE(e.running());
  e.StartNow();
  EXPECT_TRUE(e.running());
}

TEST(EngineModel, TheLimiterCutsDriveAndOffThrottleBrakes) {
  EngineModel e;
  e.StartNow();
  for (int i = 0; i < 200; ++i) e.Rev(1.0f, 0.02f);
  EXPECT_NEAR(e.rpm(), e.maxRpm, 60.0f);
  e.Couple(e.maxRpm * 1.5f, 1.0f, 0.02f);  // the driveline overspeeds the engine
  EXPECT_LE(e.Torque(1.0f), 0.0f);
  e.Couple(1400, 1.0f, 0.02f);
  for (int i = 0; i < 10; ++i) e.Couple(1400, 1.0f, 0.02f);
  EXPECT_NEAR(e.Torque(1.0f), e.maxTorque, e.maxTorque * 0.05f);
  EXPECT_LT(e.Torque(0.0f), 0.0f);
}

TEST(Gearbox, ShiftsUpAndDownWithinTheDirection) {
  Gearbox g;
  g.shiftTime = 0.1f;
  // High engine speed under throttle: up one gear, then no shift while shifting.
  g.Update(2100, 1.0f, 0.02f);
  EXPECT_EQ(g.currentGear(), 1);
  EXPECT_TRUE(g.shifting());
  g.Update(2100, 1.0f, 0.02f);
  EXPECT_EQ(g.currentGear(), 1);
  for (int i = 0; i < 10; ++i) g.Update(1500, 1.0f, 0.02f);
  EXPECT_FALSE(g.shifting());
  // Low engine speed: down again.
  g.Update(900, 0.0f, 0.02f);
  EXPECT_EQ(g.currentGear(), 0);
  // Reverse: one gear, a negative ratio, no automatic shifts.
  g.SetDirection(-1);
  EXPECT_EQ(g.direction(), -1);
  EXPECT_LT(g.Ratio(), 0.0f);
  for (int i = 0; i < 20; ++i) g.Update(2400, 1.0f, 0.02f);
  EXPECT_EQ(g.currentGear(), 0);
  g.SetDirection(1);
  EXPECT_GT(g.Ratio(), 0.0f);
  // Manual mode keeps the gear.
  g.semiAutomatic = false;
  for (int i = 0; i < 30; ++i) g.Update(2400, 1.0f, 0.02f);
  EXPECT_EQ(g.currentGear(), 0);
}

TEST(Indicators, BlinkWithTheirPeriodAndStopWhenOff) {
  Indicators ind;
  ind.period = 1.0f;
  ind.state = IndicatorState::Left;
  int onSteps = 0;
  for (int i = 0; i < 100; ++i) {  // 2 s at 0.02
    ind.Update(0.02f);
    onSteps += ind.leftOn() ? 1 : 0;
    EXPECT_FALSE(ind.rightOn());
  }
  EXPECT_NEAR(onSteps, 50, 2);
  ind.state = IndicatorState::All;
  ind.timer = 0.0f;  // the game restarts a cycle
  EXPECT_TRUE(ind.leftOn() && ind.rightOn());
  ind.state = IndicatorState::Off;
  ind.Update(0.02f);
  EXPECT_FALSE(ind.lampOn());
}

TEST(DrivingAids, TractionAndAntiLockActOnlyPastTheirThresholds) {
  DrivingAids a;
  EXPECT_FLOAT_EQ(a.TractionFactor(0.1f), 1.0f);
  EXPECT_FALSE(a.tcsActive);
  EXPECT_LT(a.TractionFactor(0.9f), 0.5f);
  EXPECT_TRUE(a.tcsActive);
  a.tcs = false;
  EXPECT_FLOAT_EQ(a.TractionFactor(0.9f), 1.0f);
  EXPECT_FLOAT_EQ(a.BrakeFactor(-0.8f, false), 1.0f);
  EXPECT_LT(a.BrakeFactor(-0.8f, true), 1.0f);
  EXPECT_TRUE(a.absActive);
  EXPECT_FLOAT_EQ(a.BrakeFactor(-0.1f, true), 1.0f);
}

TEST(WheelTorqueShare, SplitsByDriveType) {
  struct Case {
    DriveType type;
    bool front;
    float share;  // 2 front wheels, 4 rear wheels
  };
  const Case cases[] = {{DriveType::Front, true, 0.5f},        {DriveType::Front, false, 0.0f},
                        {DriveType::Rear, false, 0.25f},       {DriveType::Rear, true, 0.0f},
                        {DriveType::AllWheel, true, 1 / 6.0f}, {DriveType::Biased, false, 0.7f / 4},
                        {DriveType::Biased, true, 0.3f / 2}};
  for (const Case& c : cases)
    EXPECT_NEAR(WheelTorqueShare(c.type, c.front, 2, 4), c.share, 1e-6f) << static_cast<int>(c.type) << c.front;
}

}  // namespace
}  // namespace dm::vehicle
