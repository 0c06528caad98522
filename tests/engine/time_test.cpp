// Frame time, time scale and fixed steps.
#include "engine/core/time.h"

#include "tests/engine/engine_fixture.h"

namespace dm::test {
namespace {

struct StepCounter : Component {
  DM_COMPONENT(StepCounter)
 public:
  int fixedSteps = 0;
  float lastFixedDelta = 0.0f;
  void FixedUpdate() override {
    ++fixedSteps;
    // Read inside FixedUpdate, DeltaTime is expected to be the fixed step of 0.02 s, not the
    // frame's delta.
    lastFixedDelta = Time::DeltaTime();
  }
};

class TimeTest : public EngineTest {};

// The step count is scaled time divided by 0.02 s: 1 s at scale 0.5 gives 25, while 600 frames at
// 0.0001 add up to only 0.001 s, too little for one step.
TEST_F(TimeTest, FixedStepsFollowScaledTime) {
  struct Case {
    float scale;
    int frames;
    int expectedSteps;
  };
  // 60 frames of 1/60 s: 1 s of real time.
  const Case cases[] = {{1.0f, 60, 50}, {0.5f, 60, 25}, {0.0f, 60, 0}, {0.0001f, 600, 0}, {2.0f, 60, 100}};
  for (const Case& c : cases) {
    // Each case starts a new Engine, because the times checked below count that case's frames
    // alone.
    Engine e;
    GameObject& go = e.world().CreateObject("T");
    StepCounter& s = go.AddComponent<StepCounter>();
    Time::SetTimeScale(c.scale);
    // Frame takes the clock reading in seconds, not a delta, so the last call passes c.frames /
    // 60.
    for (int i = 1; i <= c.frames; ++i) e.Frame(i / 60.0);
    EXPECT_EQ(s.fixedSteps, c.expectedSteps) << "time scale " << c.scale;
    EXPECT_NEAR(Time::CurrentTime(), c.frames / 60.0 * static_cast<double>(c.scale), 1e-6) << "time scale " << c.scale;
    EXPECT_NEAR(Time::UnscaledTime(), c.frames / 60.0, 1e-9);
    if (c.expectedSteps > 0) {
      EXPECT_FLOAT_EQ(s.lastFixedDelta, 0.02f);
    }
  }
}

TEST_F(TimeTest, ScaledAndUnscaledDeltas) {
  Time::SetTimeScale(0.5f);
  Frames();
  EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0f / 60.0f, 1e-6f);
  EXPECT_NEAR(Time::DeltaTime(), 0.5f / 60.0f, 1e-6f);
  Time::SetTimeScale(-3.0f);  // refused: clamped to 0
  EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(TimeTest, ALongStallIsClampedAndNotCaughtUpForever) {
  GameObject& go = world().CreateObject("T");
  StepCounter& s = go.AddComponent<StepCounter>();
  engine.Frame(10.0);  // the machine froze for 10 s
  // The frame counts as 1/3 s, room for 16 whole steps of 0.02 s; the full 10 s would give 500.
  EXPECT_LE(s.fixedSteps, 18);
  EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 10.0, 1e-9);  // real time is not clamped
}

}  // namespace
}  // namespace dm::test
