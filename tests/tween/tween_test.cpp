// Tweens through the real frame loop: timing in scaled and real time,
// delays, loops and yoyo, callbacks once, kills by target, destroyed targets.
#include "packages/tween/tween.h"

#include <gmock/gmock.h>

#include "engine/ui/ui_types.h"
#include "tests/engine/engine_fixture.h"

namespace dm::test {
namespace {

using namespace dm::tween;

// The pointers refer to objects held by the world. A test that destroys the panel or clears the
// scene must not call X() or use them afterwards, and should look at the Tween handles instead.
class TweenTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiTypes();
    panel = &world().CreateObject("Panel");
    rect = &panel->AddComponent<RectTransform>();
    // Starting at 0 makes X() read as progress: on a move to 100 it is the percentage done.
    rect->anchoredPosition = {0, 0};
    image = &panel->AddComponent<Image>();
  }
  float X() const { return rect->anchoredPosition.x; }

  GameObject* panel = nullptr;
  RectTransform* rect = nullptr;
  Image* image = nullptr;
};

struct TimingCase {
  const char* name;
  bool unscaled;
  float timeScale;
  int frames;
  float expectX;
  bool expectDone;
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

// TweenTest already brings in ::testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class TweenTimingTest : public TweenTest, public ::testing::WithParamInterface<TimingCase> {};

// A move of 120 in one second is 2 per frame at 60 frames a second: 59 frames give 118, and 60
// frames at half speed give 60.
TEST_P(TweenTimingTest, OneSecondTween) {
  const TimingCase& c = GetParam();
  int done = 0;
  Tween t = AnchorPosTo(*rect, {120, 0}, 1.0f).SetUpdate(c.unscaled).OnComplete([&] { ++done; });
  // Set after the tween is made, so the tween has to follow the scale as frames run and not one
  // captured at its start.
  Time::SetTimeScale(c.timeScale);
  Frames(c.frames);
  EXPECT_NEAR(X(), c.expectX, 1e-3f);
  EXPECT_EQ(t.IsActive(), !c.expectDone);
  EXPECT_EQ(done, c.expectDone ? 1 : 0);
  Frames(120);
  // By now even the half-speed case has had 180 frames, or 1.5 scaled seconds, and is done. A
  // scaled tween at time scale 0 gets no time and never completes, hence the 0.
  EXPECT_EQ(done, c.timeScale > 0.0f || c.unscaled ? 1 : 0);  // once, and never a second time
}

INSTANTIATE_TEST_SUITE_P(Cases, TweenTimingTest,
                         ::testing::Values(TimingCase{"ScaledOneFrameShort", false, 1.0f, 59, 118.0f, false},
                                           TimingCase{"ScaledEndsOnFrame60", false, 1.0f, 60, 120.0f, true},
                                           TimingCase{"ScaledHalfway", false, 1.0f, 30, 60.0f, false},
                                           TimingCase{"ScaledStaysAtTimeScaleZero", false, 0.0f, 120, 0.0f, false},
                                           TimingCase{"ScaledHalfSpeed", false, 0.5f, 60, 60.0f, false},
                                           TimingCase{"RealTimeIgnoresTimeScaleZero", true, 0.0f, 60, 120.0f, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// The delay is 30 frames. After 15 nothing has moved; the next 30 use up the delay and run half of
// the tween, from 50 to 100, giving 75. Had the start been read at creation, X would be 50 there.
TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
  AnchorPosTo(*rect, {100, 0}, 0.5f).SetDelay(0.5f);
  Frames(15);
  EXPECT_FLOAT_EQ(X(), 0.0f);
  rect->anchoredPosition.x = 50;  // moved during the delay: the tween starts here
  Frames(30);                     // 0.25 s into the tween
  EXPECT_NEAR(X(), 75.0f, 1e-3f);
  Frames(15);
  EXPECT_FLOAT_EQ(X(), 100.0f);
  // A finished tween leaves the active count without being killed.
  EXPECT_EQ(ActiveTweenCount(), 0);
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  int frames;  // of 1/60 s; each loop is 0.5 s
  float expectX;
  bool expectActive;
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

// A loop is 30 frames. Restart at frame 84 is 24 frames into the third loop, so 80; Yoyo at frame
// 42 is 12 frames into the way back, so 60. An even number of Yoyo loops ends at the start value,
// an odd one at the target. Endless Yoyo at 615 is 15 frames into a forward loop, so 50. The
// callback belongs to the whole tween: no loop end calls it before the last.
TEST_P(TweenLoopTest, LoopsRestartOrGoBack) {
  const LoopCase& c = GetParam();
  int done = 0;
  Tween t = AnchorPosTo(*rect, {100, 0}, 0.5f).SetLoops(c.loops, c.type).OnComplete([&] { ++done; });
  Frames(c.frames);
  EXPECT_NEAR(X(), c.expectX, 1e-3f);
  EXPECT_EQ(t.IsActive(), c.expectActive);
  EXPECT_EQ(done, c.expectActive ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TweenLoopTest,
                         ::testing::Values(LoopCase{"RestartFirstLoop", 3, LoopType::Restart, 15, 50.0f, true},
                                           LoopCase{"RestartSecondLoop", 3, LoopType::Restart, 45, 50.0f, true},
                                           LoopCase{"RestartThirdLoopLate", 3, LoopType::Restart, 84, 80.0f, true},
                                           LoopCase{"RestartEndsAtTheEnd", 3, LoopType::Restart, 90, 100.0f, false},
                                           LoopCase{"YoyoGoingBack", 2, LoopType::Yoyo, 42, 60.0f, true},
                                           LoopCase{"YoyoEvenEndsAtTheStart", 2, LoopType::Yoyo, 60, 0.0f, false},
                                           LoopCase{"YoyoOddEndsAtTheEnd", 3, LoopType::Yoyo, 90, 100.0f, false},
                                           LoopCase{"EndlessYoyoRuns", -1, LoopType::Yoyo, 615, 50.0f, true},
                                           LoopCase{"EndlessRestartRuns", -1, LoopType::Restart, 606, 20.0f, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// An endless tween has no last loop of its own, so completing it means taking the target value. At
// frame 90 it is halfway through the second loop, and the kill must still land on exactly 2.
TEST_F(TweenTest, KillingAnEndlessTweenWithCompleteJumpsToTheEndAndCallsBack) {
  int done = 0;
  Tween t = ScaleTo(panel->transform(), 2.0f, 1.0f).SetLoops(-1).OnComplete([&] { ++done; });
  Frames(90);
  t.Kill(true);
  EXPECT_EQ(panel->transform().LocalScale(), glm::vec3(2.0f));
  EXPECT_EQ(done, 1);
  // The handle outlives its tween and may be used again, without a second callback.
  t.Kill(true);  // already ended: nothing
  EXPECT_EQ(done, 1);
}

// Killing by component takes the tweens on that component; killing by object also takes those on
// its components. The return value is the number killed. Without the complete flag the value stays
// put and no callback runs, so the fade never adds to done.
TEST_F(TweenTest, KillByObjectOrComponent) {
  int done = 0;
  GameObject& other = world().CreateObject("Other");
  AnchorPosTo(*rect, {100, 0}, 1.0f).OnComplete([&] { ++done; });
  FadeTo(*image, 0.0f, 1.0f).OnComplete([&] { ++done; });
  ScaleTo(other.transform(), 3.0f, 1.0f).OnComplete([&] { ++done; });
  Frames(30);
  EXPECT_EQ(KillTweens(*image), 1);  // only the fade
  EXPECT_NEAR(image->color.a, 0.5f, 1e-3f);
  EXPECT_EQ(TweenCount(*panel), 1);
  EXPECT_EQ(KillTweens(*panel, true), 1);  // the move, completed
  EXPECT_FLOAT_EQ(X(), 100.0f);
  EXPECT_EQ(done, 1);
  // Brings the scale on the other object to its 60th frame; that accounts for the second callback.
  Frames(30);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-3f);  // killed tweens stay where they were
  EXPECT_EQ(other.transform().LocalScale(), glm::vec3(3.0f));
  EXPECT_EQ(done, 2);
  EXPECT_EQ(ActiveTweenCount(), 0);
}

// The tweens hold targets that can vanish under them, so a step must notice this before writing.
// The callbacks stay silent because they may refer to the same dead object.
TEST_F(TweenTest, ADestroyedObjectEndsItsTweensWithoutCallbacks) {
  int done = 0;
  GameObject& other = world().CreateObject("Other");
  AnchorPosTo(*rect, {100, 0}, 1.0f).OnComplete([&] { ++done; });
  ColorTo(*image, {1, 0, 0, 1}, 1.0f).OnComplete([&] { ++done; });
  Tween survivor = ScaleTo(other.transform(), 2.0f, 1.0f);
  Frames(10);
  world().Destroy(*panel);
  Frames(60);  // the object's memory is long gone
  EXPECT_EQ(done, 0);
  // Inactive because it ran its full second within the 70 frames, as the scale of 2 on the next
  // line shows.
  EXPECT_FALSE(survivor.IsActive());
  EXPECT_EQ(other.transform().LocalScale(), glm::vec3(2.0f));
  EXPECT_EQ(ActiveTweenCount(), 0);
}

// The rect is still alive, so its move goes on undisturbed and reaches 100 after 10 + 10 + 40
// frames.
TEST_F(TweenTest, ADestroyedComponentEndsOnlyItsOwnTweens) {
  Tween fade = FadeTo(*image, 0.0f, 1.0f);
  Tween move = AnchorPosTo(*rect, {100, 0}, 1.0f);
  Frames(10);
  world().Destroy(*image);
  Frames(10);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_TRUE(move.IsActive());
  Frames(40);
  EXPECT_FLOAT_EQ(X(), 100.0f);
}

TEST_F(TweenTest, ScalesUniformPerAxisAndColours) {
  Transform& t = panel->transform();
  // Axis 1 is y. Halfway from 1 to 3 is 2, while x and z keep their value.
  ScaleAxisTo(t, 1, 3.0f, 0.5f);
  ColorTo(*image, {0, 0, 0, 0}, 0.5f);
  Frames(15);
  EXPECT_NEAR(t.LocalScale().y, 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
  EXPECT_NEAR(image->color.r, 0.5f, 1e-4f);
  Frames(15);
  EXPECT_EQ(t.LocalScale(), glm::vec3(1, 3, 1));
  // The fade starts from the alpha of 0 left by the colour tween; OutQuad at half time gives 0.75,
  // where a linear fade would give 0.5.
  FadeTo(*image, 1.0f, 0.5f).SetEase(Ease::OutQuad);
  Frames(15);
  EXPECT_NEAR(image->color.a, 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(image->color.r, 0.0f);  // alpha only
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndEndsWhereItStarted) {
  Transform& t = panel->transform();
  // A start other than 1 shows that the shake returns to the scale it found and not to a default.
  t.SetLocalScale(glm::vec3(1.5f));
  int done = 0;
  ShakeScale(t, 0.5f, glm::vec3(0.2f), 8, 90.0f, true).OnComplete([&] { ++done; });
  float biggest = 0.0f;
  // Half a second is 30 frames. The first 29 are sampled for the largest offset on any axis, and
  // the 30th must restore the start exactly.
  for (int i = 0; i < 29; ++i) {
    Frames(1);
    const glm::vec3 d = glm::abs(t.LocalScale() - glm::vec3(1.5f));
    biggest = std::max({biggest, d.x, d.y, d.z});
  }
  // Without a lower bound, a shake that never moved would pass.
  EXPECT_GT(biggest, 0.02f);
  EXPECT_LE(biggest, 0.2f + 1e-5f);
  Frames(1);
  EXPECT_EQ(t.LocalScale(), glm::vec3(1.5f));
  EXPECT_EQ(done, 1);
}

// The callback adds a tween while the tweens are being stepped, so that loop has to cope with its
// collection growing. The new tween must wait for the next frame, or X would already be below 100
// at frame 30.
TEST_F(TweenTest, ACallbackMayStartTheNextTween) {
  AnchorPosTo(*rect, {100, 0}, 0.5f).OnComplete([&] { AnchorPosTo(*rect, {0, 0}, 0.5f); });
  Frames(30);
  EXPECT_FLOAT_EQ(X(), 100.0f);
  Frames(15);  // made during frame 30's step, it steps from frame 31 on
  EXPECT_NEAR(X(), 50.0f, 1e-3f);
  Frames(15);
  EXPECT_FLOAT_EQ(X(), 0.0f);
}

// Clearing the scene ends tweens as destroying their objects does. The kept object's tween carries
// on through it and finishes on time, after 10 + 50 frames; it is inactive because it is done, not
// because it was cut off.
TEST_F(TweenTest, TweensSurviveASceneChangeOnlyOnKeptObjects) {
  GameObject& hud = world().CreateObject("Hud");
  world().KeepAcrossLoads(hud);
  Tween kept = ScaleTo(hud.transform(), 2.0f, 1.0f);
  Tween gone = AnchorPosTo(*rect, {100, 0}, 1.0f);
  Frames(10);
  world().ClearScene();
  Frames(50);
  EXPECT_FALSE(gone.IsActive());
  EXPECT_EQ(hud.transform().LocalScale(), glm::vec3(2.0f));
  EXPECT_FALSE(kept.IsActive());
}

}  // namespace
}  // namespace dm::test
