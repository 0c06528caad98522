// The looping effects: the vertical pulse, the endless shake and the shared
// looping fill, on the real clock.
#include <algorithm>

#include "engine/ui/image.h"
#include "game/ui/fill_image.h"
#include "game/ui/scale_effects.h"
#include "tests/ui_effects/ui_effects_fixture.h"

namespace dm::test {
namespace {

using game::FillImage;
using game::ScaleUpDown;
using game::Shake;

struct Change {
  int frame;
  float target;
  float y;  // the y scale in that frame
};

class ScaleUpDownTest : public UiEffectsTest, public ::testing::WithParamInterface<float> {};

TEST_P(ScaleUpDownTest, PulsesTheYScaleToTenThenThreeOneSecondEach) {
  Time::SetTimeScale(GetParam());
  GameObject& marker = engine.world().CreateObject("Marker");
  auto& s = marker.AddComponent<ScaleUpDown>();
  std::vector<Change> changes;  // each new target of the pulse
  float last = s.ScaleToValue;
  for (int frame = 1; frame <= 200; ++frame) {
    Frames(1);
    if (s.ScaleToValue != last) changes.push_back({frame, s.ScaleToValue, marker.transform().LocalScale().y});
    last = s.ScaleToValue;
  }
  ASSERT_EQ(changes.size(), 4u);
  const float targets[] = {10, 3, 10, 3};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(changes[i].target, targets[i]) << i;
    // A new target is picked as the last one is reached: y is the old target then.
    if (i > 0) {
      EXPECT_NEAR(changes[i].y, targets[i - 1], 1e-4f) << i;
      EXPECT_NEAR(changes[i].frame - changes[i - 1].frame, 60, 1) << i;
    }
  }
  EXPECT_EQ(marker.transform().LocalScale().x, 1.0f);
  EXPECT_EQ(marker.transform().LocalScale().z, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ScaleUpDownTest, ::testing::Values(1.0f, 0.0f),
                         [](const auto& p) { return p.param > 0.0f ? "Running" : "Paused"; });

TEST_F(UiEffectsTest, PulseStopsWhileHiddenAndCarriesOnWhenShownAgain) {
  GameObject& marker = engine.world().CreateObject("Marker");
  auto& s = marker.AddComponent<ScaleUpDown>();
  Frames(30);
  marker.SetActive(false);
  const float y = marker.transform().LocalScale().y;
  Frames(60);
  EXPECT_EQ(marker.transform().LocalScale().y, y);
  marker.SetActive(true);
  Frames(5);
  EXPECT_NE(marker.transform().LocalScale().y, y);
  EXPECT_EQ(s.ScaleToValue, 3.0f);  // the next target after 10
}

TEST_F(UiEffectsTest, ShakeSetsTheTimeScaleToOneAndShakesUntilHidden) {
  Time::SetTimeScale(0.0f);
  GameObject& button = engine.world().CreateObject("Button");
  button.SetActive(false);
  button.transform().SetLocalScale(glm::vec3(2.0f));
  auto& shake = button.AddComponent<Shake>();
  shake.ShakeDuration = 0.5f;
  shake.ShakeStrength = 0.25f;
  button.SetActive(true);
  EXPECT_EQ(Time::TimeScale(), 1.0f);

  // Still shaking after four rounds: it repeats without end.
  Frames(120);
  float moved = 0.0f;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    const glm::vec3 d = glm::abs(button.transform().LocalScale() - glm::vec3(2.0f));
    moved = std::max(moved, std::max(d.x, std::max(d.y, d.z)));
    EXPECT_LE(d.x, 0.25f + 1e-4f);
  }
  EXPECT_GT(moved, 0.05f);

  button.SetActive(false);
  EXPECT_EQ(button.transform().LocalScale(), glm::vec3(2.0f));  // put back as it was
  Frames(10);
  EXPECT_EQ(button.transform().LocalScale(), glm::vec3(2.0f));
}

struct FillCase {
  const char* name;
  int indicators;
  float timeScale;
  int cycleFrames;  // one round, in frames of 1/60 s
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillImageTest : public UiEffectsTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillImageTest, EveryActiveIndicatorAdvancesTheSharedFill) {
  const FillCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  GameObject& canvas = MakeCanvas();
  std::vector<Image*> rings;
  for (int i = 0; i < c.indicators; ++i) {
    GameObject& ring = MakeRect(canvas, "Ring" + std::to_string(i), {0, 0});
    rings.push_back(&ring.AddComponent<Image>());
    rings.back()->fillMethod = FillMethod::Radial360;
    ring.AddComponent<FillImage>();
  }
  // An inactive one takes no part.
  GameObject& idle = MakeRect(canvas, "Idle", {0, 0}, {100, 100}, false);
  idle.AddComponent<Image>();
  idle.AddComponent<FillImage>();

  std::vector<int> resets;
  float last = 0.0f;
  for (int frame = 1; frame <= 2 * c.cycleFrames + 10; ++frame) {
    Frames(1);
    const float fill = rings[0]->fillAmount;
    if (fill < last) resets.push_back(frame);
    last = fill;
    // One value for all (each shows it one step on from the one before),
    // except in the frame of a reset.
    if (fill > 0.05f && fill < 0.95f) {
      for (Image* r : rings) EXPECT_NEAR(r->fillAmount, fill, 0.3f * static_cast<float>(c.indicators) / 60.0f) << frame;
    }
    EXPECT_GE(fill, 0.0f);
    EXPECT_LE(fill, 1.0f);
  }
  ASSERT_EQ(resets.size(), 2u);
  EXPECT_NEAR(resets[1] - resets[0], c.cycleFrames, 1);
  EXPECT_GE(FillImage::t, 0.0f);
  EXPECT_LE(FillImage::t, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FillImageTest,
                         ::testing::Values(FillCase{"OneTakesThreePointThreeSeconds", 1, 1.0f, 200},
                                           FillCase{"TwoTakeOnePointSevenSeconds", 2, 1.0f, 100},
                                           FillCase{"ThreeWhilePaused", 3, 0.0f, 67}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace dm::test
