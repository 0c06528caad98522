// Sliding panels and the pop-up notice: slide timing and eases on the real
// clock, the "in" position taken from the layout, a panel shown twice, and
// the notice's 2.4 s round also while the game is paused.
#include "game/ui/pop_up_transition.h"
#include "game/ui/ui_transition.h"
#include "tests/ui_effects/ui_effects_fixture.h"

namespace dm::test {
namespace {

using game::PopUpTransition;
using game::TransitionComunicator;
using game::UITransition;
using tween::Ease;

// One slide sampled at one moment. The fraction is the eased progress after the given frames of a
// 60-frame slide: OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75.
struct SlideCase {
  const char* name;
  Ease ease;
  float timeScale;
  int frames;
  float fraction;  // of the way from OutPosition to InPosition
};
void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }

class SlideTest : public UiEffectsTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideTest, SpecialTransitionSlidesInFromOutWhenShown) {
  const SlideCase& c = GetParam();
  GameObject& canvas = MakeCanvas();
  GameObject& card = MakeRect(canvas, "Card", {100, 50}, {100, 100}, false);
  auto& t = card.AddComponent<UITransition>();
  // A special transition reacts to its own object being shown and hidden; a plain one leaves that
  // to its panel.
  t.IsSpecial = true;
  t.OutPosition = {100, -500};
  t.InTransitionEffect = c.ease;
  Time::SetTimeScale(c.timeScale);

  // The card's place at this moment becomes InPosition, before the jump to OutPosition.
  card.SetActive(true);
  EXPECT_POS(t.InPosition, 100.0f, 50.0f);  // from the layout
  EXPECT_POS(Pos(card), 100.0f, -500.0f);   // jumped out
  Frames(c.frames);
  // The way is 550 long, from -500 to 50. A fraction of 0.5 gives y = -225, and 0.75 gives -87.5.
  EXPECT_POS(Pos(card), 100.0f, -500.0f + 550.0f * c.fraction);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlideTest,
                         ::testing::Values(SlideCase{"LinearHalfway", Ease::Linear, 1.0f, 30, 0.5f},
                                           SlideCase{"LinearArrivesAfterOneSecond", Ease::Linear, 1.0f, 60, 1.0f},
                                           SlideCase{"StaysArrived", Ease::Linear, 1.0f, 90, 1.0f},
                                           SlideCase{"OutQuadHalfway", Ease::OutQuad, 1.0f, 30, 0.75f},
                                           SlideCase{"PausedGameStillSlides", Ease::Linear, 0.0f, 30, 0.5f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiEffectsTest, SpecialTransitionSlidesOutWhenHiddenAndBackInWhenShownMidWay) {
  GameObject& canvas = MakeCanvas();
  GameObject& card = MakeRect(canvas, "Card", {0, 0}, {100, 100}, false);
  auto& t = card.AddComponent<UITransition>();
  t.IsSpecial = true;
  t.OutPosition = {0, -400};
  t.OutTransitionEffect = Ease::InQuad;
  card.SetActive(true);
  Frames(60);
  EXPECT_POS(Pos(card), 0.0f, 0.0f);

  card.SetActive(false);
  EXPECT_POS(Pos(card), 0.0f, 0.0f);  // from "in"
  // The slide out runs on although the card is already inactive.
  Frames(30);
  EXPECT_POS(Pos(card), 0.0f, -400.0f * 0.25f);  // InQuad halfway
  // Shown again halfway out: the out slide gives way to the new in slide.
  card.SetActive(true);
  // The new slide starts from OutPosition at once, not from the -100 the card had reached.
  EXPECT_POS(Pos(card), 0.0f, -400.0f);
  // Outlasts both the 30 frames the old slide had left and the 60 of the new one, so an old slide
  // still running would show.
  Frames(90);
  EXPECT_POS(Pos(card), 0.0f, 0.0f);
}

// The card keeps its layout place through showing and hiding, although OutPosition is set, because
// neither IsSpecial nor a panel starts a slide.
TEST_F(UiEffectsTest, PlainTransitionWaitsForItsPanel) {
  GameObject& canvas = MakeCanvas();
  GameObject& card = MakeRect(canvas, "Card", {30, 40}, {100, 100}, false);
  auto& t = card.AddComponent<UITransition>();
  t.OutPosition = {30, -400};
  card.SetActive(true);
  Frames(10);
  EXPECT_POS(Pos(card), 30.0f, 40.0f);
  card.SetActive(false);
  Frames(10);
  EXPECT_POS(Pos(card), 30.0f, 40.0f);
}

TEST_F(UiEffectsTest, PanelShownTwiceSlidesItsChildrenInFromOutEachTimeWithTheSound) {
  GameObject& canvas = MakeCanvas();
  GameObject& panel = MakeRect(canvas, "Panel", {0, 0}, {1280, 720}, false);
  std::vector<UITransition*> kids;
  for (int i = 0; i < 2; ++i) {
    GameObject& card = MakeRect(panel, "Card" + std::to_string(i), {200.0f * static_cast<float>(i), 10}, {100, 100});
    auto& t = card.AddComponent<UITransition>();
    t.OutPosition = {200.0f * static_cast<float>(i), -600};
    t.TransitionTime = 0.5f;
    kids.push_back(&t);
  }
  // The cards are plain, so all their movement comes from this component when the panel is shown
  // or hidden.
  panel.AddComponent<TransitionComunicator>().ChildWithTransitions = kids;

  // By the second showing the cards rest at y = -600 after sliding out. InPosition must still be
  // the layout place, so it can't be read again from where the cards are.
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE("showing " + std::to_string(showing));
    panel.SetActive(true);
    EXPECT_EQ(SfxCount("Transition"), showing);
    for (int i = 0; i < 2; ++i) {
      EXPECT_POS(kids[i]->InPosition, 200.0f * static_cast<float>(i), 10.0f);
      EXPECT_POS(Pos(kids[i]->gameObject()), 200.0f * static_cast<float>(i), -600.0f);
    }
    Frames(15);
    // 15 of the 30 frames have run, which puts y midway between -600 and 10.
    EXPECT_POS(Pos(kids[1]->gameObject()), 200.0f, -295.0f);  // both move at once
    Frames(15);
    for (int i = 0; i < 2; ++i) EXPECT_POS(Pos(kids[i]->gameObject()), 200.0f * static_cast<float>(i), 10.0f);

    panel.SetActive(false);
    // Hiding starts the slide out from the "in" place without a jump.
    EXPECT_POS(Pos(kids[0]->gameObject()), 0.0f, 10.0f);
    Frames(30);
    for (int i = 0; i < 2; ++i) EXPECT_POS(Pos(kids[i]->gameObject()), 200.0f * static_cast<float>(i), -600.0f);
  }
  EXPECT_EQ(SfxCount("Transition"), 2);  // hiding plays nothing
}

// The notice starts inactive at x = 0, while Xpos is 30, so the first showing also has a sideways
// move that can be measured.
class PopUpFixture : public UiEffectsTest {
 protected:
  void SetUp() override {
    UiEffectsTest::SetUp();
    GameObject& canvas = MakeCanvas();
    notice = &MakeRect(canvas, "Notice", {0, 100}, {400, 60}, false);
    popUp = &notice->AddComponent<PopUpTransition>();
    popUp->Xpos = 30.0f;
  }
  GameObject* notice = nullptr;
  PopUpTransition* popUp = nullptr;
};
class PopUpTest : public PopUpFixture, public ::testing::WithParamInterface<float> {};

// 0.2 s down, PopUpTime (2 s) held, 0.2 s up: 144 frames of 1/60 s.
TEST_P(PopUpTest, NoticeIsShownTwoPointFourSecondsAndHidesItself) {
  Time::SetTimeScale(GetParam());
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE("showing " + std::to_string(showing));
    notice->SetActive(true);
    // Half of the 12-frame way down: y is midway between 100 and -20, which is 40, and x is midway
    // between 0 and 30 on the first showing.
    Frames(6);
    // No jump first: from where it is (0, 100) the first time, (30, 100) after.
    EXPECT_POS(Pos(*notice), showing == 1 ? 15.0f : 30.0f, 40.0f);
    Frames(6);
    EXPECT_POS(Pos(*notice), 30.0f, -20.0f);
    // The hold covers frames 12 to 132, so this is its last frame but one.
    Frames(119);  // 131: still held
    EXPECT_POS(Pos(*notice), 30.0f, -20.0f);
    Frames(12);  // 143: nearly up
    EXPECT_TRUE(notice->activeSelf());
    // 11 of the 12 frames up have run. An even climb would be at 90, and the looser bound leaves
    // room for the ease.
    EXPECT_GT(Pos(*notice).y, 80.0f);
    Frames(1);  // 144
    // The notice deactivates itself at the end of its round; the second showing relies on that to
    // be a real activation.
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_POS(Pos(*notice), 30.0f, 100.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(TimeScales, PopUpTest, ::testing::Values(1.0f, 0.0f),
                         [](const auto& p) { return p.param > 0.0f ? "Running" : "Paused"; });

TEST_F(PopUpFixture, NoticeShownAgainWhileLeavingIsNotCutShort) {
  notice->SetActive(true);
  // The climb begins at frame 132, so it is half done here, with 6 frames left before the notice
  // would hide itself.
  Frames(138);  // on its way up
  notice->SetActive(false);
  notice->SetActive(true);
  Frames(12);
  EXPECT_POS(Pos(*notice), 30.0f, -20.0f);
  // 112 frames after the second showing, well past the end of the first round but still within the
  // new hold. A leftover of the first round would have hidden the notice or moved it up.
  Frames(100);
  EXPECT_TRUE(notice->activeSelf());
  EXPECT_POS(Pos(*notice), 30.0f, -20.0f);
}

}  // namespace
}  // namespace dm::test
