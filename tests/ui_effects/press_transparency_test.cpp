// Pressed-button feedback through the event system, and the driving
// controls' opacity control: its start by the first-use flag, the toggle
// and the stored opacity on every listed image and label.
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ui/on_pressed.h"
#include "game/ui/transparency.h"
#include "tests/ui_effects/ui_effects_fixture.h"

namespace dm::test {
namespace {

using game::OnPressed;
using game::Transparency;

// Compares channel by channel with a small tolerance, because colours that come out of a fade
// carry rounding errors.
void ExpectColour(const glm::vec4& actual, const glm::vec4& expected, const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " channel " << i;
}

// Builds a pedal-like button with an outline and an icon, and binds its pointer events to
// OnPressed. Presses enter through the event system at the button's centre, so the tests cover the
// binding as well as the effect.
class OnPressedTest : public UiEffectsTest {
 protected:
  void SetUp() override {
    UiEffectsTest::SetUp();
    // Not 1, so a released image at alpha 0.6 must have taken its opacity from the store.
    Prefs::SetFloat("Transparency", 0.6f);
    GameObject& canvas = MakeCanvas();
    button = &MakeRect(canvas, "Gas", {0, 0}, {120, 120}, false);
    Image& face = button->AddComponent<Image>();
    Button& b = button->AddComponent<Button>();
    outline = &MakeRect(*button, "Outline", {0, 0}, {130, 130});
    // The outline is larger than the button and drawn over it, so it must not be a pointer target
    // itself.
    outline->AddComponent<Image>().raycastTarget = false;
    // Unlike both the unit scale and the 1.3 it grows to, so a scale put back wrongly shows up in
    // the checks.
    outline->transform().SetLocalScale({1.1f, 1.1f, 1.0f});
    GameObject& icon = MakeRect(*button, "Icon", {0, 0}, {60, 60});
    Image& iconImage = icon.AddComponent<Image>();
    iconImage.raycastTarget = false;
    pressed = &button->AddComponent<OnPressed>();
    pressed->ImagesToEffect = {&face, &iconImage};
    pressed->ColorToApply = {1, 0, 0, 1};
    pressed->ColorApplyDuration = 0.1f;  // 6 frames
    pressed->Outline = outline;          // grows for 0.2 s: 12 frames
    // As the scene binds them.
    b.onPointerDown.AddListener([this] { pressed->OnDown(); });
    b.onPointerUp.AddListener([this] { pressed->OnUp(); });
    // Comes last, because waking the component hides the outline and records its scale, which
    // needs the Outline field already set.
    button->SetActive(true);
  }
  void Down() { events().PointerDown(1, Centre(*button)); }
  void Up() { events().PointerUp(1, Centre(*button)); }
  EventSystem& events() { return EventSystem::Instance(); }
  glm::vec3 OutlineScale() const { return outline->transform().LocalScale(); }

  GameObject* button = nullptr;
  GameObject* outline = nullptr;
  OnPressed* pressed = nullptr;
};

TEST_F(OnPressedTest, CreationHidesTheOutlineAndRemembersItsScale) {
  EXPECT_FALSE(outline->activeSelf());
  EXPECT_EQ(pressed->NormalScale, glm::vec3(1.1f, 1.1f, 1.0f));
}

TEST_F(OnPressedTest, PressFlashesTheOutlineAndTintsReleaseFadesBackToTheStoredOpacity) {
  Down();
  EXPECT_TRUE(outline->activeSelf());
  // 6 frames are 0.1 s, the whole of ColorApplyDuration, so the tint must be complete.
  Frames(6);
  for (Image* image : pressed->ImagesToEffect) ExpectColour(image->color, {1, 0, 0, 1}, "pressed");
  // 11 frames in all, about 0.183 s: just short of the 0.2 s at which the outline hides.
  Frames(5);
  EXPECT_TRUE(outline->activeSelf());
  Frames(1);  // 0.2 s: grown to 1.3 and hidden
  EXPECT_NEAR(OutlineScale().x, 1.3f, 1e-4f);
  // z started at 1.0 and not 1.1, so this shows that the three axes grow to one common value and
  // not by a common factor.
  EXPECT_NEAR(OutlineScale().z, 1.3f, 1e-4f);
  EXPECT_FALSE(outline->activeSelf());

  Up();
  EXPECT_EQ(OutlineScale(), pressed->NormalScale);
  Frames(6);
  for (Image* image : pressed->ImagesToEffect) ExpectColour(image->color, {1, 1, 1, 0.6f}, "released");
}

TEST_F(OnPressedTest, QuickReleaseHidesTheOutlineAtOnceAndLeavesNothingRunning) {
  Down();
  // Stops both effects early: 2 of the 12 grow frames and 2 of the 6 tint frames have run.
  Frames(2);
  Up();
  EXPECT_FALSE(outline->activeSelf());
  EXPECT_EQ(OutlineScale(), pressed->NormalScale);
  // Longer than the whole 12-frame grow, so a grow left running would have changed the scale by
  // now.
  Frames(20);
  EXPECT_FALSE(outline->activeSelf());
  EXPECT_EQ(OutlineScale(), pressed->NormalScale);  // the grow did not carry on
  for (Image* image : pressed->ImagesToEffect) ExpectColour(image->color, {1, 1, 1, 0.6f}, "released");
}

TEST_F(OnPressedTest, ButtonHiddenInMidPressComesBackAtRest) {
  Down();
  Frames(3);
  button->SetActive(false);  // no pointer-up reaches a hidden button
  Frames(10);
  // No frame runs between this and the checks, so the rest state must be in place as soon as the
  // button shows, not faded in afterwards.
  button->SetActive(true);
  EXPECT_FALSE(outline->activeSelf());
  EXPECT_EQ(OutlineScale(), pressed->NormalScale);
  for (Image* image : pressed->ImagesToEffect) ExpectColour(image->color, {1, 1, 1, 0.6f}, "at rest");
}

class TransparencyFixture : public UiEffectsTest {
 protected:
  // The controls panel, woken once the test has stored its preferences.
  Transparency& Build() {
    GameObject& canvas = MakeCanvas();
    panel = &MakeRect(canvas, "Controls", {0, 0}, {1280, 720}, false);
    GameObject& toggle = MakeRect(*panel, "Toggle", {-300, -250}, {64, 64});
    toggleImage = &toggle.AddComponent<Image>();
    // The listener reads the control member when it fires, so it can be bound before the control
    // exists. Nothing may click the toggle or move the slider until the control is assigned below.
    toggle.AddComponent<Button>().onClick.AddListener([this] { control->ToggleTransparencySlider(); });
    iconImage = &MakeRect(toggle, "Icon", {0, 0}, {40, 40}).AddComponent<Image>();
    GameObject& sliderObject = MakeRect(*panel, "Slider", {0, -250}, {300, 40});
    slider = &sliderObject.AddComponent<Slider>();
    slider->onValueChanged.AddListener([this](const float& v) { control->SetTransparency(v); });
    GameObject& gas = MakeRect(*panel, "Gas", {500, -250}, {120, 120});
    gasImage = &gas.AddComponent<Image>();
    // Three different channels, as in the label's colour below, so a change that overwrote the
    // colour instead of only its alpha would be caught.
    gasImage->color = {0.2f, 0.4f, 0.6f, 1.0f};
    gasText = &MakeRect(gas, "Text", {0, 0}).AddComponent<Text>();
    gasText->color = {1.0f, 0.5f, 0.0f, 1.0f};
    control = &panel->AddComponent<Transparency>();
    control->TransparencyButton = toggleImage;
    control->TransparencySlider = slider;
    control->PanelAllImagesComp = {gasImage};
    control->PanelAllTextComp = {gasText};
    // Activation starts the control, which reads the preferences and uses the four fields above,
    // so they must be filled first.
    panel->SetActive(true);
    return *control;
  }
  // The icon is never handed to the control, only the toggle's own image is, yet both must take
  // the same grey and alpha.
  void ExpectButton(float grey, float alpha) {
    ExpectColour(toggleImage->color, {grey, grey, grey, alpha}, "button");
    ExpectColour(iconImage->color, {grey, grey, grey, alpha}, "icon");
  }
  void ExpectControlsAt(float alpha) {
    ExpectColour(gasImage->color, {0.2f, 0.4f, 0.6f, alpha}, "image");
    ExpectColour(gasText->color, {1.0f, 0.5f, 0.0f, alpha}, "label");
  }

  GameObject* panel = nullptr;
  Image* toggleImage = nullptr;
  Image* iconImage = nullptr;
  Slider* slider = nullptr;
  Image* gasImage = nullptr;
  Text* gasText = nullptr;
  Transparency* control = nullptr;
};

// The last two fields go together: an open slider means a grey button (0.5), a closed one a white
// button (1.0).
struct StartCase {
  const char* name;
  const char* firstTime;  // null: never stored
  bool sliderShown;
  float grey;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class TransparencyStartTest : public TransparencyFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(TransparencyStartTest, StartAppliesTheStoredOpacityAndOpensTheSliderUntilFirstUse) {
  const StartCase& c = GetParam();
  Prefs::SetFloat("Transparency", 0.8f);
  // A null leaves the key out of the store, which is a different case from a stored "Yes" even
  // though both expect a closed slider.
  if (c.firstTime) Prefs::SetString("TransparencyFirstTime", c.firstTime);
  Build();
  EXPECT_EQ(slider->gameObject().activeSelf(), c.sliderShown);
  ExpectButton(c.grey, 0.8f);
  ExpectControlsAt(0.8f);
  EXPECT_FLOAT_EQ(slider->value, 0.8f);
}

// Only a stored "No" opens the slider at the start.
INSTANTIATE_TEST_SUITE_P(Cases, TransparencyStartTest,
                         ::testing::Values(StartCase{"NotYetUsed", "No", true, 0.5f},
                                           StartCase{"UsedBefore", "Yes", false, 1.0f},
                                           StartCase{"FlagMissing", nullptr, false, 1.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TransparencyFixture, ToggleOpensGreyAndClosesWhiteWithAClick) {
  Prefs::SetFloat("Transparency", 0.7f);
  Prefs::SetString("TransparencyFirstTime", "Yes");
  Build();
  ASSERT_FALSE(control->SliderShown());
  // A press and a release at the same point make the click that reaches the toggle through its
  // listener. The second toggle below is a direct call, and the sound count of 2 expects one click
  // sound from each.
  EventSystem::Instance().PointerDown(1, Centre(toggleImage->gameObject()));
  EventSystem::Instance().PointerUp(1, Centre(toggleImage->gameObject()));
  EXPECT_TRUE(control->SliderShown());
  ExpectButton(0.5f, 0.7f);
  control->ToggleTransparencySlider();
  EXPECT_FALSE(control->SliderShown());
  ExpectButton(1.0f, 0.7f);
  EXPECT_EQ(SfxCount("BtnClick"), 2);
}

TEST_F(TransparencyFixture, SliderSetsTheOpacityOfEveryListedImageAndLabel) {
  struct Case {
    float value;
    float stored;
  };
  // Opacity is a fraction: values outside 0..1 are brought into range.
  const Case cases[] = {{0.3f, 0.3f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.7f, 1.0f}, {-0.2f, 0.0f}};
  Prefs::SetFloat("Transparency", 1.0f);
  Prefs::SetString("TransparencyFirstTime", "No");
  Build();
  // Goes the long way round: the slider raises onValueChanged, whose listener calls
  // SetTransparency.
  slider->SetValue(0.3f);  // the player's drag
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Transparency"), 0.3f);
  ExpectControlsAt(0.3f);
  // These calls go straight to the control, so the slider has to follow. For 1.7 the store, the
  // slider and each alpha must read 1.0, and for -0.2 they must read 0.0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    control->SetTransparency(c.value);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Transparency"), c.stored);
    EXPECT_FLOAT_EQ(slider->value, c.stored);
    ExpectControlsAt(c.stored);
  }
}

TEST_F(TransparencyFixture, FirstUseOfTheSliderIsRecordedOnce) {
  struct Case {
    const char* before;  // null: never stored
    const char* after;
  };
  const Case cases[] = {{"No", "Yes"}, {"Yes", "Yes"}, {nullptr, nullptr}};
  // One control serves all the cases while the store is changed under it, so FirstTimeSlider has
  // to look the flag up at each call and not keep it from the start.
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before ? c.before : "(missing)");
    // Each case opens its own file, such as prefs-No.json, so a flag written in one case can't be
    // found by the next. The missing case depends on that.
    PrefStore::Global().Open(dir.File(std::string("prefs-") + (c.before ? c.before : "none") + ".json"));
    if (c.before) Prefs::SetString("TransparencyFirstTime", c.before);
    control->FirstTimeSlider();
    // A missing flag must stay missing: recording the first use only turns "No" into "Yes" and
    // never creates the key.
    EXPECT_EQ(Prefs::HasKey("TransparencyFirstTime"), c.after != nullptr);
    if (c.after) {
      EXPECT_EQ(Prefs::GetString("TransparencyFirstTime"), c.after);
    }
  }
}

}  // namespace
}  // namespace dm::test
