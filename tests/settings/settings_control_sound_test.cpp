// The control and sound sections: the control side with its previews, the
// input mode and its buttons, the volumes through to the mixer and the
// store, and the playlist order.
#include <gmock/gmock.h>

#include "tests/settings/settings_fixture.h"

namespace dm::test {
namespace {

using vehicle::MobileController;
using vehicle::VehicleSettings;

// Drives the settings menu s of the fixture through its handlers and checks that the stored text,
// the widgets and the live target (input mode or mixer) agree. The tests of stepped rows write a
// value to Prefs, call SetSettings so the menu's index follows it, and then step. Other tests call
// a handler directly, or rebuild the menu to prove that a choice survives in the store. Shows
// reads a child's own active flag, whatever its parents are, and needs that child to exist.
bool Shows(GameObject* holder, const char* child) { return holder->transform().Find(child)->gameObject().activeSelf(); }

TEST_F(SettingsTest, ControlSideWrapsAndThePreviewsFollow) {
  struct Case {
    const char* from;
    int direction;
    const char* to;
    const char* label;
    int index;
  };
  // Left is position 1 and Right is position 2. A right step from Right would reach 3 and wraps to
  // 1; a left step from Left would reach 0 and wraps to 2.
  const Case cases[] = {{"Right", +1, "Left", "LEFT", 1},
                        {"Left", -1, "Right", "RIGHT", 2},
                        {"Left", +1, "Right", "RIGHT", 2},
                        {"Right", -1, "Left", "LEFT", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + (c.direction > 0 ? " right" : " left"));
    Prefs::SetString("ControlSide", c.from);
    // The step starts from the menu's index, not from the text just stored, so the index has to be
    // loaded first.
    s->SetSettings();
    s->ChangeControlSide(c.direction);
    EXPECT_EQ(Str("ControlSide"), c.to);
    EXPECT_EQ(s->ControlSideText->text(), c.label);
    EXPECT_EQ(s->CurrentControlSide, c.index);
    EXPECT_EQ(Tiles(s->ControlSideBg), Picked(c.index, 2));
    const bool left = std::string(c.to) == "Left";
    for (GameObject* h : {s->ArrowsSidesHolder, s->SteeringSidesHolder, s->TiltSidesHolder}) {
      EXPECT_EQ(Shows(h, "Left"), left);
      EXPECT_EQ(Shows(h, "Right"), !left);
    }
  }
  // Any stored side but exactly "Left" previews the right-hand layout.
  Prefs::SetString("ControlSide", "left");
  // The last case left the previews on Left, so seeing Right here proves that this call switched
  // them.
  s->SetControlSides();
  EXPECT_TRUE(Shows(s->TiltSidesHolder, "Right"));
  EXPECT_FALSE(Shows(s->TiltSidesHolder, "Left"));
}

TEST_F(SettingsTest, InputModesSetThePackageAndMarkTheirButton) {
  struct Case {
    const char* choice;
    MobileController mode;
    int selected;  // 0 arrows, 1 steering, 2 tilt
  };
  // Arrows comes last because the unknown-mode check below expects it to be still selected.
  const Case cases[] = {{"Steering", MobileController::SteeringWheel, 1},
                        {"Tilt", MobileController::Gyro, 2},
                        {"Arrows", MobileController::TouchScreen, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    s->SetVehicleControl(c.choice);
    EXPECT_EQ(VehicleSettings::Instance().mobileController, c.mode);
    EXPECT_EQ(Str("VehicleControl"), c.choice);
    Button* buttons[] = {s->ArrowsBtn, s->SteeringBtn, s->TiltBtn};
    for (int i = 0; i < 3; ++i) {
      const bool selected = i == c.selected;
      // The chosen button cannot be pressed again, and it is the one with outline and shadow
      // enabled.
      EXPECT_EQ(buttons[i]->interactable, !selected) << i;
      EXPECT_EQ(buttons[i]->gameObject().GetComponent<Outline>()->enabled(), selected) << i;
      EXPECT_EQ(buttons[i]->gameObject().GetComponent<Shadow>()->enabled(), selected) << i;
    }
  }
  // An unknown mode changes nothing and stores nothing, but still clicks.
  const int clicks = Played("BtnClick");
  s->SetVehicleControl("Joystick");
  EXPECT_EQ(Str("VehicleControl"), "Arrows");
  EXPECT_EQ(VehicleSettings::Instance().mobileController, MobileController::TouchScreen);
  EXPECT_FALSE(s->ArrowsBtn->interactable);
  EXPECT_EQ(Played("BtnClick"), clicks + 1);
}

TEST_F(SettingsTest, TiltChosenInTheMenuIsBackAfterADrive) {
  s->SetVehicleControl("Tilt");
  // A drive: the menu scene goes, the package's mode is used and stays.
  engine.world().DestroyImmediate(s->gameObject());
  // The package is moved off Gyro so that finding Gyro later can only come from the stored choice,
  // not from a value left in memory.
  VehicleSettings::Instance().mobileController = MobileController::TouchScreen;  // whatever the drive did
  // The object that held the first menu is destroyed, so the remaining checks go through the new
  // one.
  TestSettings& menu = Build();
  menu.SetSettings();
  EXPECT_EQ(VehicleSettings::Instance().mobileController, MobileController::Gyro);
  EXPECT_FALSE(menu.TiltBtn->interactable);
  EXPECT_TRUE(menu.ArrowsBtn->interactable);
}

TEST_F(SettingsTest, VolumesGoToSliderMixerAndStoreUnchanged) {
  using S = game::MenuSettings;
  struct Case {
    void (S::*handler)(float);
    Slider* TestSettings::*slider;
    const char* parameter;
    const char* key;
    float value;
  };
  const Case cases[] = {{&S::MusicVolume, &TestSettings::MusicVolumeSlider, "MusicEx", "MusicVolume", -15.0f},
                        {&S::MasterVolume, &TestSettings::MasterVolumeSlider, "MasterEx", "MasterVolume", -3.5f},
                        {&S::SfxVolume, &TestSettings::SfxVolumeSlider, "SfxEx", "SfxVolume", 0.0f},
                        // Below the slider's range: the slider stops at its end, the level does not.
                        {&S::SfxVolume, &TestSettings::SfxVolumeSlider, "SfxEx", "SfxVolume", -80.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
    ((*s).*c.handler)(c.value);
    EXPECT_FLOAT_EQ(Mixer(c.parameter), c.value);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(c.key), c.value);
    // Slider and level part below -40: for -80 the slider reads -40 while mixer and store keep
    // -80. At -15 all three agree.
    EXPECT_FLOAT_EQ((s->*c.slider)->value, std::max(c.value, -40.0f));
  }
}

// The handler also sets the slider it is bound to. If that inner set raised the change event, the
// counter would pass 1 and the handler would call itself again.
TEST_F(SettingsTest, MovingASliderSetsItsLevelOnce) {
  // The scene binds the slider's change to its handler.
  s->MusicVolumeSlider->onValueChanged.AddListener([this](float v) { s->MusicVolume(v); });
  int changes = 0;
  s->MusicVolumeSlider->onValueChanged.AddListener([&](float) { ++changes; });
  s->MusicVolumeSlider->SetValue(-15.0f);
  EXPECT_EQ(changes, 1);
  EXPECT_FLOAT_EQ(Mixer("MusicEx"), -15.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume"), -15.0f);
  s->MusicVolume(-15.0f);  // the value it has: no second change
  s->MusicVolume(-7.0f);   // set from code: quietly
  // Two frames give a delayed change event time to show up in the counter.
  Frames(2);
  EXPECT_EQ(changes, 1);
  EXPECT_FLOAT_EQ(Mixer("MusicEx"), -7.0f);
}

TEST_F(SettingsTest, SetSettingsAppliesTheStoredVolumesAndAMissingOneIsZero) {
  // Starting from -30 makes the final 0 meaningful: SetSettings has to write it, since SfxVolume
  // has no stored value.
  AudioMixer::SetFloat("SfxEx", -30.0f);  // a level the store does not hold
  Prefs::SetFloat("MasterVolume", -6.0f);
  Prefs::SetFloat("MusicVolume", -15.0f);
  s->SetSettings();
  EXPECT_FLOAT_EQ(Mixer("MasterEx"), -6.0f);
  EXPECT_FLOAT_EQ(Mixer("MusicEx"), -15.0f);
  EXPECT_FLOAT_EQ(Mixer("SfxEx"), 0.0f);
  EXPECT_FLOAT_EQ(s->MusicVolumeSlider->value, -15.0f);
}

// With two values, either direction flips the row: from No, 1 + 1 and 1 - 1 wrapped both end at 2.
// Label and tiles are checked without another SetSettings, so the step itself must refresh them.
TEST_F(SettingsTest, PlaylistOrderRowWrapsAndShowsAtOnce) {
  struct Case {
    const char* from;
    int direction;
    const char* to;
    const char* label;
    int index;
  };
  const Case cases[] = {
      {"No", +1, "Yes", "YES", 2}, {"Yes", +1, "No", "NO", 1}, {"No", -1, "Yes", "YES", 2}, {"Yes", -1, "No", "NO", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + (c.direction > 0 ? " right" : " left"));
    Prefs::SetString("PlaylistRandom", c.from);
    s->SetSettings();
    s->ChangePlaylistRandom(c.direction);
    EXPECT_EQ(Str("PlaylistRandom"), c.to);
    EXPECT_EQ(s->PlaylistRandomStateText->text(), c.label);
    EXPECT_EQ(s->CurrentPlaylistRandom, c.index);
    EXPECT_EQ(Tiles(s->PlaylistRandomBg), Picked(c.index, 2));
  }
}

}  // namespace
}  // namespace dm::test
