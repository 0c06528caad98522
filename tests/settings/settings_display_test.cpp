// The display section: rows stepped by their arrows (wrapping at both ends),
// the presets and the switch to "Custom", what reaches the renderer, the
// sections, the reset, and stored texts the rows do not know.
#include <gmock/gmock.h>

#include "tests/settings/settings_fixture.h"

namespace dm::test {
namespace {

using Method = void (game::MenuSettings::*)(int);

// Steps the display rows, applies presets, opens sections and resets the panel, then compares
// three places that can differ: the text in Prefs, what the panel shows, and the current
// RenderSettings. SetSettings loads the row positions from the stored texts, the Change methods
// move from those positions, and SetGraphicsProfile applies the stored preset to the rows and the
// renderer. Several tests pin down where the three deliberately disagree, such as a reset that
// updates the panel but not the renderer. Tests therefore set the store first, refresh, and only
// then step.
struct StepCase {
  const char* what;
  Method step;
  const char* key;
  const char* from;
  int direction;
  const char* to;
  int index;
};

// Every arrow row, at both of its ends and in the middle; the preset is
// "Custom" so that no preset overwrites the row being stepped.
TEST_F(SettingsTest, ArrowsStepRowsAndWrapAtBothEnds) {
  using S = game::MenuSettings;
  // Positions count from 1. In the preset row a right step from Custom, 5, would reach 6 and wraps
  // to Low, 1; a left step from Low would reach 0 and wraps to 5.
  const StepCase cases[] = {
      {"preset right from Custom", &S::ChangeGraphics, "Graphics", "Custom", +1, "Low", 1},
      {"preset left from Low", &S::ChangeGraphics, "Graphics", "Low", -1, "Custom", 5},
      {"preset right from High", &S::ChangeGraphics, "Graphics", "High", +1, "Special", 4},
      {"shadows right from High", &S::ChangeShadows, "Shadows", "High", +1, "Off", 1},
      {"shadows left from Off", &S::ChangeShadows, "Shadows", "Off", -1, "High", 4},
      {"anti-aliasing right from 8X", &S::ChangeAntiAliasing, "AntiAliasing", "8X", +1, "Off", 1},
      {"anti-aliasing left from Off", &S::ChangeAntiAliasing, "AntiAliasing", "Off", -1, "8X", 4},
      {"anti-aliasing right from 2X", &S::ChangeAntiAliasing, "AntiAliasing", "2X", +1, "4X", 3},
      {"camera right from 500m", &S::ChangeCameraFar, "CameraFar", "500m", +1, "200m", 1},
      {"camera left from 200m", &S::ChangeCameraFar, "CameraFar", "200m", -1, "500m", 3},
      {"effects right from On", &S::ChangeEffects, "Effects", "On", +1, "Off", 1},
      {"effects left from Off", &S::ChangeEffects, "Effects", "Off", -1, "On", 2},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs::SetString("Graphics", "Custom");
    // In the preset cases the key is "Graphics" itself, so this must come after the line above and
    // replace its Custom.
    Prefs::SetString(c.key, c.from);
    s->SetSettings();  // the indexes follow the stored texts
    (s->*c.step)(c.direction);
    EXPECT_EQ(Str(c.key), c.to);
  }
  // The indexes of the last few steps.
  EXPECT_EQ(s->CurrentEffects, 2);
  // The last camera step stored 500m, and the SetSettings calls of the two effects cases read it
  // back as position 3.
  EXPECT_EQ(s->CurrentCameraFar, 3);
}

TEST_F(SettingsTest, PresetArrowsLandOnTheEndsWithTheirIndexAndLabel) {
  Prefs::SetString("Graphics", "Custom");
  s->SetSettings();
  s->ChangeGraphics(+1);
  EXPECT_EQ(s->CurrentGraphics, 1);
  EXPECT_EQ(s->GraphicsStateText->text(), "LOW");
  EXPECT_EQ(Tiles(s->GraphicsBg), Picked(1, 5));
  // This starts from the position the previous step left behind, with no SetSettings between, so
  // it also proves that stepping keeps the index current.
  s->ChangeGraphics(-1);
  EXPECT_EQ(s->CurrentGraphics, 5);
  EXPECT_EQ(s->GraphicsStateText->text(), "CUSTOM");
  EXPECT_EQ(Tiles(s->GraphicsBg), Picked(5, 5));
}

// One preset and all it must produce: the five stored texts, the positions of three rows counted
// from 1, and the values the renderer receives. Sample counts follow the texts, so "4X" means 4
// and "Off" means 0.
struct PresetCase {
  const char* preset;
  const char* shadows;
  const char* antiAliasing;
  const char* cameraFar;
  const char* effects;
  const char* textures;
  int shadowIndex, aaIndex, farIndex;
  ShadowQuality quality;
  int msaa;
};

TEST_F(SettingsTest, PresetsStoreTheirValuesShowThemAndSetTheRenderer) {
  const PresetCase cases[] = {
      {"Low", "Off", "Off", "200m", "Off", "Half", 1, 1, 1, ShadowQuality::Off, 0},
      {"Medium", "Low", "2X", "200m", "Off", "Full", 2, 2, 1, ShadowQuality::Low, 2},
      {"High", "Medium", "4X", "350m", "Off", "Full", 3, 3, 2, ShadowQuality::Medium, 4},
      {"Special", "High", "8X", "500m", "On", "Full", 4, 4, 3, ShadowQuality::High, 8},
  };
  for (const PresetCase& c : cases) {
    SCOPED_TRACE(c.preset);
    Prefs::SetString("Graphics", c.preset);
    s->SetGraphicsProfile();
    EXPECT_EQ(Str("Shadows"), c.shadows);
    EXPECT_EQ(Str("AntiAliasing"), c.antiAliasing);
    EXPECT_EQ(Str("CameraFar"), c.cameraFar);
    EXPECT_EQ(Str("Effects"), c.effects);
    EXPECT_EQ(Str("TextureQuality"), c.textures);
    EXPECT_EQ(s->CurrentShadows, c.shadowIndex);
    EXPECT_EQ(s->CurrentAntiAliasing, c.aaIndex);
    EXPECT_EQ(s->CurrentCameraFar, c.farIndex);
    // The camera label shows the stored text as it is, while other rows show capitals, such as
    // "LOW" for "Low".
    EXPECT_EQ(s->CameraFarText->text(), c.cameraFar);
    EXPECT_EQ(Tiles(s->ShadowsBg), Picked(c.shadowIndex, 4));
    const RenderSettings& r = GraphicsSettings::Current();
    EXPECT_EQ(r.shadows, c.quality);
    EXPECT_EQ(r.msaa, c.msaa);
    // Special is the one preset here with effects on, and Low the one with half textures, so both
    // outcomes of each flag are covered.
    EXPECT_EQ(r.postEffects, std::string(c.effects) == "On");
    EXPECT_EQ(r.halfTextures, std::string(c.textures) == "Half");
  }
}

// Low drops the quality level to 0. Medium then sets shadows and samples on top without raising
// the level, so what level 0 switched off stays off. Medium therefore looks different depending on
// which preset came before it.
TEST_F(SettingsTest, LowThenMediumKeepsTheLowestQualityLevel) {
  // Specular has to be on at the start, or finding it off at the end would prove nothing.
  ASSERT_TRUE(GraphicsSettings::Current().specular);  // level 2 before
  Prefs::SetString("Graphics", "Low");
  s->SetGraphicsProfile();
  EXPECT_EQ(GraphicsSettings::QualityLevel(), 0);
  s->ChangeGraphics(+1);  // Medium
  EXPECT_EQ(Str("Graphics"), "Medium");
  EXPECT_EQ(GraphicsSettings::QualityLevel(), 0);
  const RenderSettings& r = GraphicsSettings::Current();
  EXPECT_FALSE(r.specular);  // the rest of level 0 stays
  EXPECT_EQ(r.shadows, ShadowQuality::Low);
  EXPECT_EQ(r.msaa, 2);
  EXPECT_EQ(s->GraphicsStateText->text(), "MEDIUM");
}

TEST_F(SettingsTest, ShadowsAntiAliasingAndCameraArrowsSwitchToCustomButEffectsDoNot) {
  using S = game::MenuSettings;
  const Method custom[] = {&S::ChangeShadows, &S::ChangeAntiAliasing, &S::ChangeCameraFar};
  for (Method m : custom) {
    // Each round starts again from High, which undoes the row changed by the round before.
    // Otherwise the second and third methods would already start from Custom.
    Prefs::SetString("Graphics", "High");
    s->SetGraphicsProfile();
    ASSERT_EQ(s->GraphicsStateText->text(), "HIGH");
    (s->*m)(+1);
    EXPECT_EQ(Str("Graphics"), "Custom");
    EXPECT_EQ(s->GraphicsStateText->text(), "CUSTOM");
    EXPECT_EQ(s->CurrentGraphics, 5);
    EXPECT_EQ(Tiles(s->GraphicsBg), Picked(5, 5));
  }
  // Custom keeps what the arrows chose: the last step went 350m -> 500m.
  EXPECT_EQ(Str("CameraFar"), "500m");
  // The first round raised shadows to High, but applying the High preset again put them back to
  // Medium before the camera step.
  EXPECT_EQ(Str("Shadows"), "Medium");

  // Applying High again also stores Effects as Off, so the right step below lands on On.
  Prefs::SetString("Graphics", "High");
  s->SetGraphicsProfile();
  s->ChangeEffects(+1);
  EXPECT_EQ(Str("Effects"), "On");
  EXPECT_EQ(Str("Graphics"), "High");
  EXPECT_EQ(s->GraphicsStateText->text(), "HIGH");
  // The step stores the new text but leaves label and tiles at the old value; the SetSettings call
  // below brings them in line.
  EXPECT_EQ(s->EffectsText->text(), "OFF");  // until the panel is refreshed
  EXPECT_EQ(Tiles(s->EffectsBg), Picked(1, 2));
  s->SetSettings();
  EXPECT_EQ(s->EffectsText->text(), "ON");
  EXPECT_EQ(Tiles(s->EffectsBg), Picked(2, 2));
}

TEST_F(SettingsTest, ShadowAndAntiAliasingRowsReachTheRenderer) {
  struct Case {
    const char* shadows;
    ShadowQuality quality;
    const char* aa;
    int msaa;
  };
  const Case cases[] = {{"Off", ShadowQuality::Off, "Off", 0},
                        {"Low", ShadowQuality::Low, "2X", 2},
                        {"Medium", ShadowQuality::Medium, "4X", 4},
                        {"High", ShadowQuality::High, "8X", 8}};
  Prefs::SetString("Graphics", "Custom");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shadows);
    // Soft shadows are forced off before each case, so finding them on afterwards is the work of
    // the step and not a leftover from the case before.
    RenderSettings hard = GraphicsSettings::Current();
    hard.softShadows = false;
    GraphicsSettings::Set(hard);
    Prefs::SetString("Shadows", c.shadows);
    Prefs::SetString("AntiAliasing", c.aa);
    s->SetSettings();
    // A direction of 0 applies the row's current value without moving, which is how a stored text
    // gets to the renderer here.
    s->ChangeShadows(0);
    s->ChangeAntiAliasing(0);
    const RenderSettings& r = GraphicsSettings::Current();
    EXPECT_EQ(r.shadows, c.quality);
    EXPECT_EQ(r.msaa, c.msaa);
    // Off leaves the filter alone; the others draw hard and soft shadows.
    EXPECT_EQ(r.softShadows, c.quality != ShadowQuality::Off);
    EXPECT_EQ(Str("Graphics"), "Custom");  // re-applying is no change of preset
  }
  // Right from High turns shadows off; left from Off gives high shadows at once.
  s->ChangeShadows(+1);
  EXPECT_EQ(Str("Shadows"), "Off");
  EXPECT_EQ(GraphicsSettings::Current().shadows, ShadowQuality::Off);
  // From Off, 1, a left step would reach 0 and wraps to High, 4. The renderer follows in the same
  // call.
  s->ChangeShadows(-1);
  EXPECT_EQ(Str("Shadows"), "High");
  EXPECT_EQ(GraphicsSettings::Current().shadows, ShadowQuality::High);
  EXPECT_TRUE(GraphicsSettings::Current().softShadows);
}

TEST_F(SettingsTest, EveryCallPlaysTheClickAndSectionsPlayTheTransition) {
  s->ChangeShadows(0);
  s->ChangeAntiAliasing(0);
  s->ChangeCameraFar(0);
  // Three steps of 0 give three clicks: the sound does not depend on the row moving.
  EXPECT_EQ(Played("BtnClick"), 3);
  Prefs::SetString("VehicleControl", "Tilt");
  // Tilt is a known mode, so refreshing the panel selects it through SetVehicleControl, which adds
  // the fourth click.
  s->SetSettings();  // through the input mode
  EXPECT_EQ(Played("BtnClick"), 4);
  s->OpenSettingSec("Sound");
  // The transition plays even for a name that matches no section, hence the count of 2.
  s->OpenSettingSec("Nowhere");
  EXPECT_EQ(Played("Transition"), 2);
}

TEST_F(SettingsTest, OpeningASectionShowsItAndDisablesItsTab) {
  // The three arrays are matched by position, so a new section must be added at the same place in
  // each.
  const char* names[] = {"Display", "Control", "Sound", "Privacy", "AboutUs", "Reset", "Billboard"};
  GameObject* panels[] = {s->DisplaySec, s->ControlSec, s->SoundSec,    s->PrivacySec,
                          s->AboutUsSec, s->ResetSec,   s->BillboardSec};
  Button* tabs[] = {s->DisplaySecBtn, s->ControlSecBtn, s->SoundSecBtn,    s->PrivacySecBtn,
                    s->AboutUsSecBtn, s->ResetSecBtn,   s->BillboardSecBtn};
  for (int open = 0; open < 7; ++open) {
    SCOPED_TRACE(names[open]);
    s->OpenSettingSec(names[open]);
    for (int i = 0; i < 7; ++i) {
      // Opening one section must also close the one opened in the round before and give its tab
      // back.
      EXPECT_EQ(panels[i]->activeSelf(), i == open) << names[i];
      EXPECT_EQ(tabs[i]->interactable, i != open) << names[i];
    }
  }
  s->OpenSettingSec("display");  // texts are exact: nothing changes
  // Billboard was the last section opened by the loop, so it is the one that must stay.
  EXPECT_TRUE(s->BillboardSec->activeSelf());
  EXPECT_FALSE(s->DisplaySec->activeSelf());
}

TEST_F(SettingsTest, ResetShowsTheResetValuesAtOnceAndLeavesTheRendererAlone) {
  // The panel is first moved away from the reset values, so that the checks after ResetSettings
  // cannot pass on an untouched panel.
  Prefs::SetString("Graphics", "Special");
  s->SetGraphicsProfile();
  s->SetVehicleControl("Tilt");
  s->MusicVolume(-20.0f);
  s->ChangeControlSide(+1);
  s->ChangePlaylistRandom(+1);
  Prefs::SetFloat("Transparency", 0.4f);

  s->ResetSettings();
  EXPECT_EQ(s->GraphicsStateText->text(), "LOW");
  EXPECT_EQ(s->ShadowsStateText->text(), "OFF");
  EXPECT_EQ(s->AntiAliasingStateText->text(), "OFF");
  EXPECT_EQ(s->CameraFarText->text(), "200m");
  EXPECT_EQ(s->EffectsText->text(), "OFF");
  EXPECT_EQ(s->ControlSideText->text(), "LEFT");
  EXPECT_EQ(s->PlaylistRandomStateText->text(), "NO");
  EXPECT_EQ(Str("TextureQuality"), "Half");
  // Unlike the graphics, the input mode and the volumes take effect during the reset: the package
  // leaves Tilt, and the music level goes from -20 to 0.
  EXPECT_EQ(vehicle::VehicleSettings::Instance().mobileController, vehicle::MobileController::TouchScreen);
  EXPECT_FALSE(s->ArrowsBtn->interactable);
  EXPECT_FLOAT_EQ(Mixer("MusicEx"), 0.0f);
  EXPECT_FLOAT_EQ(s->MusicVolumeSlider->value, 0.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Transparency"), 0.4f);  // not a setting of this panel
  // The renderer keeps the special preset's shadows and samples.
  EXPECT_EQ(GraphicsSettings::Current().shadows, ShadowQuality::High);
  // The panel now reads OFF for anti-aliasing while 8 samples are still in use. The two agree
  // again once a preset or row is applied.
  EXPECT_EQ(GraphicsSettings::Current().msaa, 8);
}

TEST_F(SettingsTest, StoredTextsOutsideARowLeaveThatRowAsTheSceneShowsIt) {
  Prefs::SetString("Graphics", "Ultra");  // an older version's text: behaves as Custom
  Prefs::SetString("Shadows", "Medium");
  Prefs::SetString("AntiAliasing", "16X");
  Prefs::SetString("CameraFar", "1000m");
  Prefs::SetString("Effects", "");
  Prefs::SetString("ControlSide", "Middle");
  Prefs::SetString("PlaylistRandom", "Maybe");
  Prefs::SetString("VehicleControl", "Joystick");
  // The copy is taken before the profile call, because the test compares against whatever the
  // renderer had, not against a fixed value.
  const RenderSettings before = GraphicsSettings::Current();
  s->SetGraphicsProfile();
  EXPECT_EQ(Str("Graphics"), "Ultra");
  // "AS BUILT" is the text these labels carry before the menu writes to them, so finding it shows
  // that no row fell back to a default label.
  for (Text* t : {s->GraphicsStateText, s->AntiAliasingStateText, s->CameraFarText, s->EffectsText, s->ControlSideText,
                  s->PlaylistRandomStateText})
    EXPECT_EQ(t->text(), "AS BUILT");
  EXPECT_EQ(Tiles(s->AntiAliasingBg), std::vector<glm::vec4>(4, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)));
  // The position keeps its starting value of 1 when the stored text is not found in the row.
  EXPECT_EQ(s->CurrentAntiAliasing, 1);
  EXPECT_EQ(s->ShadowsStateText->text(), "MEDIUM");  // the rows it knows still show
  EXPECT_EQ(s->CurrentShadows, 3);
  EXPECT_TRUE(s->ArrowsBtn->interactable);  // no mode chosen
  EXPECT_EQ(GraphicsSettings::Current().shadows, before.shadows);
  // SetVehicleControl clicks even for an unknown mode, so a count of 0 shows that "Joystick" was
  // not passed on to it.
  EXPECT_EQ(Played("BtnClick"), 0);
}

// The shadows row has four positions, so 9 lies outside it. With a step of 0 the index is neither
// wrapped nor clamped, and the stored "Low" survives.
TEST_F(SettingsTest, AnIndexOutsideTheRowStoresNothing) {
  Prefs::SetString("Shadows", "Low");
  s->CurrentShadows = 9;  // set from a script
  s->ChangeShadows(0);
  EXPECT_EQ(Str("Shadows"), "Low");
  EXPECT_EQ(s->CurrentShadows, 9);
}

// Fields and handlers are looked up by their text names, so the compiler cannot notice one that is
// renamed or not registered; this test does.
TEST_F(SettingsTest, TheMenuControllerTypeGetsEverySettingsFieldAndHandler) {
  const TypeInfo* type = TypeRegistry::Instance().Find("TestSettings");
  ASSERT_NE(type, nullptr);
  for (const char* field : {"DisplaySec", "BillboardSecBtn", "GraphicsStateText", "GraphicsBg", "CameraFarText",
                            "EffectsBg", "ControlSideText", "ArrowsBtn", "TiltSidesHolder", "SfxVolumeSlider",
                            "MasterAMG", "PlaylistRandomBg", "CurrentGraphics", "CurrentShadows", "CurrentAntiAliasing",
                            "CurrentCameraFar", "CurrentEffects", "CurrentControlSide", "CurrentPlaylistRandom"})
    EXPECT_NE(type->Field(field), nullptr) << field;
  // The argument kind is checked with the name: the row steps take an int, the volumes a float,
  // and section and input mode a text.
  const std::pair<const char*, ArgKind> handlers[] = {
      {"ChangeGraphics", ArgKind::Int},      {"ChangeShadows", ArgKind::Int},    {"ChangeAntiAliasing", ArgKind::Int},
      {"ChangeCameraFar", ArgKind::Int},     {"ChangeEffects", ArgKind::Int},    {"SetGraphicsProfile", ArgKind::None},
      {"SetSettings", ArgKind::None},        {"OpenSettingSec", ArgKind::Text},  {"ResetSettings", ArgKind::None},
      {"ChangeControlSide", ArgKind::Int},   {"SetControlSides", ArgKind::None}, {"SetVehicleControl", ArgKind::Text},
      {"MasterVolume", ArgKind::Float},      {"MusicVolume", ArgKind::Float},    {"SfxVolume", ArgKind::Float},
      {"ChangePlaylistRandom", ArgKind::Int}};
  for (const auto& [name, kind] : handlers) {
    const HandlerInfo* h = type->Handler(name);
    // This has to stop the test on a missing handler, because the next line reads through the
    // pointer.
    ASSERT_NE(h, nullptr) << name;
    EXPECT_EQ(h->arg, kind) << name;
  }
  // Defaults of the working values.
  EXPECT_EQ(type->Field("CurrentPlaylistRandom")->defaultValue, 1);
}

}  // namespace
}  // namespace dm::test
