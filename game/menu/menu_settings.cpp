/*
 * Drives the settings rows, sections and volumes of a menu, with the preference store as the link
 * between them. An arrow press steps a row's 1-based index, stores the text at that position and,
 * for shadows and anti-aliasing, writes the matching value into the renderer. Choosing a preset
 * stores the texts of several rows, sets their indexes and then runs the same row handlers with a
 * step of 0. SetSettings reads the stored texts back and redraws the panel, so a value has to be
 * stored before that refresh for it to show. Volumes take a similar route through a slider, a
 * mixer parameter and a stored float.
 */
#include "game/menu/menu_settings.h"

#include <array>
#include <span>

#include "engine/graphics/render_system.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_effects.h"
#include "game/audio/audio_controller.h"
#include "game/game_state/game_controller.h"
#include "packages/vehicle/vehicle_settings.h"

namespace dm::game {

namespace {

constexpr glm::vec4 kChosen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kOther{1.0f, 1.0f, 1.0f, 1.0f};
// Particles still drawn with effects off: smoke, dust and rain stay, thinner.
constexpr float kReducedParticles = 0.35f;

// One row: its key, and per 1-based index the stored value and its label.
struct RowTable {
  const char* key;
  // The stored texts and their labels are matched by position, and Count() looks at the values
  // alone, so both lists need the same length and order.
  std::span<const char* const> values;
  std::span<const char* const> labels;
  int Count() const { return static_cast<int>(values.size()); }
  // 1-based index of a stored value; 0 when it is none of the row's.
  int IndexOf(const std::string& value) const {
    // The match is exact, including case: in the anti-aliasing row "4X" gives 3, while "4x" gives
    // 0.
    for (int i = 0; i < Count(); ++i)
      if (value == values[static_cast<size_t>(i)]) return i + 1;
    return 0;
  }
};

// These texts are what the preference store holds, so renaming one makes values saved earlier
// unknown to the row. The order matters too, since arrows step through it and the handlers below
// turn a position into a renderer value.
constexpr const char* kGraphicsValues[] = {"Low", "Medium", "High", "Special", "Custom"};
constexpr const char* kGraphicsLabels[] = {"LOW", "MEDIUM", "HIGH", "SPECIAL", "CUSTOM"};
constexpr const char* kShadowValues[] = {"Off", "Low", "Medium", "High"};
constexpr const char* kShadowLabels[] = {"OFF", "LOW", "MEDIUM", "HIGH"};
constexpr const char* kAntiAliasingValues[] = {"Off", "2X", "4X", "8X"};
constexpr const char* kAntiAliasingLabels[] = {"OFF", "2X", "4X", "8X"};
constexpr const char* kCameraFarValues[] = {"200m", "350m", "500m"};
constexpr const char* kEffectsValues[] = {"Off", "On"};
constexpr const char* kEffectsLabels[] = {"OFF", "ON"};
constexpr const char* kSideValues[] = {"Left", "Right"};
constexpr const char* kSideLabels[] = {"LEFT", "RIGHT"};
constexpr const char* kPlaylistValues[] = {"No", "Yes"};
constexpr const char* kPlaylistLabels[] = {"NO", "YES"};

// Indexed by the SettingsRow enum cast to int, so the entries must stay in the enum's order:
// CameraFar is 3 and must find its key in the fourth entry.
const RowTable kRows[] = {
    {"Graphics", kGraphicsValues, kGraphicsLabels},
    {"Shadows", kShadowValues, kShadowLabels},
    {"AntiAliasing", kAntiAliasingValues, kAntiAliasingLabels},
    {"CameraFar", kCameraFarValues, kCameraFarValues},  // the label is the value
    {"Effects", kEffectsValues, kEffectsLabels},
    {"ControlSide", kSideValues, kSideLabels},
    {"PlaylistRandom", kPlaylistValues, kPlaylistLabels},
};

// What a preset stores, and the indexes it gives shadows, anti-aliasing and
// camera distance.
struct Preset {
  const char* name;
  bool lowestQualityLevel;
  const char* shadows;
  const char* antiAliasing;
  const char* cameraFar;
  // Effects and texture quality have no index here; they reach the renderer through the stored
  // texts that AddStoredExtras reads.
  const char* effects;
  const char* textureQuality;
  // 1-based positions of the texts above in their rows' value lists; they must agree, because the
  // text is stored while the index selects what the renderer gets. In "High", "350m" is the second
  // camera distance, hence 2.
  int shadowIndex, antiAliasingIndex, cameraFarIndex;
};
// "Custom" has no entry on purpose of the lookup in SetGraphicsProfile: finding no match there, it
// leaves the individual rows as the player set them.
constexpr Preset kPresets[] = {
    {"Low", true, "Off", "Off", "200m", "Off", "Half", 1, 1, 1},
    {"Medium", false, "Low", "2X", "200m", "Off", "Full", 2, 2, 1},
    {"High", false, "Medium", "4X", "350m", "Off", "Full", 3, 3, 2},
    {"Special", false, "High", "8X", "500m", "On", "Full", 4, 4, 3},
};

// The extras of the stored texts on top of `s`.
void AddStoredExtras(RenderSettings& s) {
  // A text that is neither "On" nor "Off" leaves both effect fields as they came in, so the
  // caller's current renderer values survive.
  const std::string effects = Prefs::GetString("Effects");
  if (effects == "On") {
    s.postEffects = true;
    s.particleDensity = 1.0f;
  } else if (effects == "Off") {
    s.postEffects = false;
    s.particleDensity = kReducedParticles;
  }
  const std::string textures = Prefs::GetString("TextureQuality");
  if (textures == "Half")
    s.halfTextures = true;
  else if (textures == "Full")
    s.halfTextures = false;
}

// Changes the renderer's settings, with the stored extras riding along.
template <class Change>
void WriteRenderer(Change change) {
  // Starts from the current settings because Set takes the whole structure; fields that neither
  // the change nor the extras touch keep their values.
  RenderSettings s = GraphicsSettings::Current();
  change(s);
  AddStoredExtras(s);
  GraphicsSettings::Set(s);
}

void Click() { AudioController::Instance().PlaySFX("BtnClick"); }

// A null parent or a missing child is skipped, so a preview holder may lack either side.
void SetActive(GameObject* parent, const char* child, bool active) {
  if (!parent) return;
  if (Transform* t = parent->transform().Find(child)) t->gameObject().SetActive(active);
}

}  // namespace

void ApplyStoredRenderExtras() {
  RenderSettings s = GraphicsSettings::Current();
  const RenderSettings before = s;
  AddStoredExtras(s);
  // Writes to the renderer only when one of the three fields that the extras can alter has
  // changed. Comparing the floats exactly is enough here, as the density is either left alone or
  // assigned a fixed constant.
  if (s.postEffects != before.postEffects || s.particleDensity != before.particleDensity ||
      s.halfTextures != before.halfTextures)
    GraphicsSettings::Set(s);
}

// ---- rows ------------------------------------------------------------------

MenuSettings::SettingsRowParts MenuSettings::SettingsRowOf(SettingsRow row) {
  // Each result carries a reference to the row's Current... member, so a write through it changes
  // the panel's own index. The last row breaks out to the final return, which gives every path a
  // value.
  switch (row) {
    case SettingsRow::Graphics:
      return {CurrentGraphics, GraphicsStateText, GraphicsBg};
    case SettingsRow::Shadows:
      return {CurrentShadows, ShadowsStateText, ShadowsBg};
    case SettingsRow::AntiAliasing:
      return {CurrentAntiAliasing, AntiAliasingStateText, AntiAliasingBg};
    case SettingsRow::CameraFar:
      return {CurrentCameraFar, CameraFarText, CameraFarBg};
    case SettingsRow::Effects:
      return {CurrentEffects, EffectsText, EffectsBg};
    case SettingsRow::ControlSide:
      return {CurrentControlSide, ControlSideText, ControlSideBg};
    case SettingsRow::PlaylistRandom:
      break;
  }
  return {CurrentPlaylistRandom, PlaylistRandomStateText, PlaylistRandomBg};
}

// Moves one step and wraps at both ends: in the five-entry graphics row, 5 + 1 = 6 becomes 1, and
// 1 - 1 = 0 becomes 5. A step of 0 stores the current position's text again. When it returns true
// the index is within 1..Count, which callers rely on when they use index - 1 in their own tables.
bool MenuSettings::StepSettingsRow(SettingsRow row, int LeftOrRight) {
  const RowTable& table = kRows[static_cast<int>(row)];
  // The temporary parts object ends with this statement, but its index refers to the member
  // itself, so the reference stays valid and the step is kept.
  int& index = SettingsRowOf(row).index;
  index += LeftOrRight;
  if (index == 0)
    index = table.Count();
  else if (index == table.Count() + 1)
    index = 1;
  else if (index < 1 || index > table.Count())
    return false;  // an index set from outside the row: nothing to store
  Prefs::SetString(table.key, table.values[static_cast<size_t>(index - 1)]);
  return true;
}

// Needs an index within 1..Count, since the label is looked up without a check. Callers pass
// either a non-zero IndexOf result or the index left by a successful step.
void MenuSettings::ShowSettingsRow(SettingsRow row, int index) {
  const RowTable& table = kRows[static_cast<int>(row)];
  SettingsRowParts parts = SettingsRowOf(row);
  parts.index = index;
  if (parts.label) parts.label->SetText(table.labels[static_cast<size_t>(index - 1)]);
  if (!parts.tiles) return;
  for (int i = 1; i <= table.Count(); ++i)
    if (Transform* tile = parts.tiles->transform().Find("Option (" + std::to_string(i) + ")"))
      if (auto* image = tile->gameObject().GetComponent<Image>()) image->color = i == index ? kChosen : kOther;
}

void MenuSettings::ShowStoredSetting(SettingsRow row) {
  const RowTable& table = kRows[static_cast<int>(row)];
  // IndexOf returns 0 for an unknown text, which skips the call and leaves index, label and tiles
  // untouched.
  if (const int index = table.IndexOf(Prefs::GetString(table.key))) ShowSettingsRow(row, index);
}

void MenuSettings::PaintSettingTiles(GameObject* holder, std::initializer_list<glm::vec4> colours) {
  if (!holder) return;
  int i = 0;
  for (const glm::vec4& c : colours) {
    // The number advances even when a tile is missing, so the later colours still land on their
    // own tiles.
    ++i;
    if (Transform* tile = holder->transform().Find("Option (" + std::to_string(i) + ")"))
      if (auto* image = tile->gameObject().GetComponent<Image>()) image->color = c;
  }
}

// This and the other colour methods below only repaint tiles; the row's index, label and stored
// text stay as they are.
void MenuSettings::ChangeGraphicsColor(glm::vec4 o1, glm::vec4 o2, glm::vec4 o3, glm::vec4 o4, glm::vec4 o5) {
  PaintSettingTiles(GraphicsBg, {o1, o2, o3, o4, o5});
}
void MenuSettings::ChangeShadowsColor(glm::vec4 o1, glm::vec4 o2, glm::vec4 o3, glm::vec4 o4) {
  PaintSettingTiles(ShadowsBg, {o1, o2, o3, o4});
}
void MenuSettings::ChangeAntiAliasingColor(glm::vec4 o1, glm::vec4 o2, glm::vec4 o3, glm::vec4 o4) {
  PaintSettingTiles(AntiAliasingBg, {o1, o2, o3, o4});
}
void MenuSettings::ChangeCameraFarColor(glm::vec4 o1, glm::vec4 o2, glm::vec4 o3) {
  PaintSettingTiles(CameraFarBg, {o1, o2, o3});
}
void MenuSettings::ChangeEffectsColor(glm::vec4 o1, glm::vec4 o2) { PaintSettingTiles(EffectsBg, {o1, o2}); }
void MenuSettings::ChangeControlSideColor(glm::vec4 o1, glm::vec4 o2) { PaintSettingTiles(ControlSideBg, {o1, o2}); }
void MenuSettings::ChangePlaylistRandomColor(glm::vec4 o1, glm::vec4 o2) {
  PaintSettingTiles(PlaylistRandomBg, {o1, o2});
}

// ---- display rows ----------------------------------------------------------

void MenuSettings::ChangeGraphics(int LeftOrRight) {
  Click();
  // The step must come first, because SetGraphicsProfile finds its preset by the text stored here.
  // Stepping from "Special" (4) stores "Custom" (5), which changes no other row.
  StepSettingsRow(SettingsRow::Graphics, LeftOrRight);
  SetGraphicsProfile();
}

void MenuSettings::ChangeShadows(int LeftOrRight) {
  Click();
  if (StepSettingsRow(SettingsRow::Shadows, LeftOrRight)) {
    // Copied after the step, so the change uses the new position: index 3 picks kQuality[2],
    // Medium, matching the third text of the row.
    const int index = CurrentShadows;
    WriteRenderer([index](RenderSettings& s) {
      constexpr ShadowQuality kQuality[] = {ShadowQuality::Off, ShadowQuality::Low, ShadowQuality::Medium,
                                            ShadowQuality::High};
      s.shadows = kQuality[index - 1];
      // Off keeps the map resolution setting as it was; the others draw
      // hard and soft shadows at their resolution.
      if (s.shadows != ShadowQuality::Off) s.softShadows = true;
    });
  }
  // A real step makes the mix a custom one; a step of 0 comes from SetGraphicsProfile and must
  // not, or the preset's name would be replaced while it is being applied. The call below ends
  // quickly, since "Custom" matches no preset, and serves to refresh the panel.
  if (LeftOrRight != 0) {
    Prefs::SetString("Graphics", "Custom");
    SetGraphicsProfile();
  }
}

void MenuSettings::ChangeAntiAliasing(int LeftOrRight) {
  Click();
  if (StepSettingsRow(SettingsRow::AntiAliasing, LeftOrRight)) {
    const int index = CurrentAntiAliasing;
    WriteRenderer([index](RenderSettings& s) {
      // Must follow the order of kAntiAliasingValues: index 3 is "4X" and gives kSamples[2] = 4.
      constexpr int kSamples[] = {0, 2, 4, 8};
      s.msaa = kSamples[index - 1];
    });
  }
  if (LeftOrRight != 0) {
    Prefs::SetString("Graphics", "Custom");
    SetGraphicsProfile();
  }
}

void MenuSettings::ChangeCameraFar(int LeftOrRight) {
  Click();
  // The driving camera reads the stored text when it is created.
  StepSettingsRow(SettingsRow::CameraFar, LeftOrRight);
  // As with the other display rows, only a real step turns the preset into "Custom"; the refresh
  // that follows also updates this row's label and tiles.
  if (LeftOrRight != 0) {
    Prefs::SetString("Graphics", "Custom");
    SetGraphicsProfile();
  }
}

// The renderer is not written here; it picks up the new text at the next shadow or anti-aliasing
// write, or through ApplyStoredRenderExtras. Since "Graphics" is left alone, applying a preset
// later replaces this choice with the preset's own.
void MenuSettings::ChangeEffects(int LeftOrRight) {
  Click();
  // Stored only: the preset stays, and the row shows the new value at the
  // panel's next refresh.
  StepSettingsRow(SettingsRow::Effects, LeftOrRight);
}

// Works from the stored name, not from CurrentGraphics, so callers store "Graphics" first. With
// "Medium" it stores "Low", "2X" and "200m", sets the indexes to 2, 2 and 1, and lets the row
// handlers apply them.
void MenuSettings::SetGraphicsProfile() {
  const std::string name = Prefs::GetString("Graphics");
  for (const Preset& p : kPresets) {
    if (name != p.name) continue;
    // Comes before the row handlers, so the shadows and anti-aliasing they write have the last
    // word.
    if (p.lowestQualityLevel) GraphicsSettings::SetQualityLevel(0);
    Prefs::SetString("Shadows", p.shadows);
    Prefs::SetString("AntiAliasing", p.antiAliasing);
    Prefs::SetString("CameraFar", p.cameraFar);
    // Stored ahead of ChangeShadows(0), whose renderer write reads the effects and texture texts;
    // stored later, the previous preset's extras would go out with it.
    Prefs::SetString("Effects", p.effects);
    Prefs::SetString("TextureQuality", p.textureQuality);
    CurrentShadows = p.shadowIndex;
    CurrentAntiAliasing = p.antiAliasingIndex;
    CurrentCameraFar = p.cameraFarIndex;
    // The 0 steps re-apply the indexes set just above without marking the preset as "Custom". They
    // depend on those assignments, as the handlers read the Current... members and not the stored
    // texts.
    ChangeShadows(0);
    ChangeAntiAliasing(0);
    ChangeCameraFar(0);
    break;
  }
  // Runs with or without a matching preset, so "Custom" still gets its label and tiles shown.
  SetSettings();
}

// Shadows, anti-aliasing and effects are only displayed here, not sent to the renderer. Input mode
// and volumes go through their normal setters, which apply the stored value and store it again.
void MenuSettings::SetSettings() {
  for (SettingsRow row : {SettingsRow::Graphics, SettingsRow::Shadows, SettingsRow::AntiAliasing,
                          SettingsRow::CameraFar, SettingsRow::Effects})
    ShowStoredSetting(row);
  ShowStoredSetting(SettingsRow::ControlSide);
  const std::string control = Prefs::GetString("VehicleControl");
  // Checked beforehand because SetVehicleControl plays the click before it looks at the name.
  if (control == "Arrows" || control == "Steering" || control == "Tilt") SetVehicleControl(control);
  SetControlSides();
  MasterVolume(Prefs::GetFloat("MasterVolume"));
  MusicVolume(Prefs::GetFloat("MusicVolume"));
  SfxVolume(Prefs::GetFloat("SfxVolume"));
  ShowStoredSetting(SettingsRow::PlaylistRandom);
}

// ---- sections and reset ----------------------------------------------------

void MenuSettings::OpenSettingSec(const std::string& secname) {
  AudioController::Instance().PlaySFX("Transition");
  // The position in this list selects the argument of SetSections, so both orders must match. An
  // unknown name plays the sound but leaves the open section as it is.
  static constexpr const char* kNames[] = {"Display", "Control", "Sound", "Privacy", "AboutUs", "Reset", "Billboard"};
  for (int i = 0; i < 7; ++i)
    if (secname == kNames[i]) {
      SetSections(i == 0, i == 1, i == 2, i == 3, i == 4, i == 5, i == 6);
      return;
    }
}

void MenuSettings::SetSections(bool isdisplay, bool iscontrol, bool issound, bool isprivacy, bool isaboutus,
                               bool isreset, bool isbillboard) {
  const std::array<std::pair<GameObject*, Button*>, 7> sections{{{DisplaySec, DisplaySecBtn},
                                                                 {ControlSec, ControlSecBtn},
                                                                 {SoundSec, SoundSecBtn},
                                                                 {PrivacySec, PrivacySecBtn},
                                                                 {AboutUsSec, AboutUsSecBtn},
                                                                 {ResetSec, ResetSecBtn},
                                                                 {BillboardSec, BillboardSecBtn}}};
  const std::array<bool, 7> open{isdisplay, iscontrol, issound, isprivacy, isaboutus, isreset, isbillboard};
  for (size_t i = 0; i < sections.size(); ++i) {
    // The open section's tab cannot be pressed again, while the others stay available. Tab and
    // panel are checked separately, so one may be unset without affecting the other.
    if (Button* tab = sections[i].second) tab->interactable = !open[i];
    if (GameObject* panel = sections[i].first) panel->SetActive(open[i]);
  }
}

void MenuSettings::ResetSettings() {
  // The renderer keeps its shadows and anti-aliasing until the next first
  // menu start; the panel, input mode and volumes follow at once.
  GameController::Instance().ResetSettings();
  // Has to follow the reset, as it rebuilds the panel from the stored values.
  SetSettings();
}

// ---- control section -------------------------------------------------------

void MenuSettings::ChangeControlSide(int LeftOrRight) {
  Click();
  if (StepSettingsRow(SettingsRow::ControlSide, LeftOrRight))
    ShowSettingsRow(SettingsRow::ControlSide, CurrentControlSide);
  // Reads the stored side, so it comes after the step that saves it.
  SetControlSides();
}

void MenuSettings::SetControlSides() {
  // Any text other than "Left" shows the right-hand previews, so exactly one side is chosen for
  // each holder.
  const bool left = Prefs::GetString("ControlSide") == "Left";
  for (GameObject* holder : {ArrowsSidesHolder, SteeringSidesHolder, TiltSidesHolder}) {
    SetActive(holder, "Left", left);
    SetActive(holder, "Right", !left);
  }
}

void MenuSettings::SetVehicleControl(const std::string& control) {
  Click();
  using vehicle::MobileController;
  MobileController mode;
  if (control == "Arrows") {
    SetControlBtns(true, false, false);
    mode = MobileController::TouchScreen;
  } else if (control == "Steering") {
    SetControlBtns(false, true, false);
    mode = MobileController::SteeringWheel;
  } else if (control == "Tilt") {
    SetControlBtns(false, false, true);
    mode = MobileController::Gyro;
  } else {
    // An unknown name leaves before the two writes below, keeping the buttons, the input mode and
    // the stored text unchanged.
    return;
  }
  vehicle::VehicleSettings::Instance().mobileController = mode;
  Prefs::SetString("VehicleControl", control);
}

// The selected button is disabled for pressing but has its shadow and outline effects switched on,
// marking the current mode; the others get the reverse.
void MenuSettings::SetControlBtns(bool arrows, bool steering, bool tilt) {
  const std::pair<Button*, bool> buttons[] = {{ArrowsBtn, arrows}, {SteeringBtn, steering}, {TiltBtn, tilt}};
  for (const auto& [button, selected] : buttons) {
    if (!button) continue;
    button->interactable = !selected;
    for (const auto& c : button->gameObject().components())
      if (dynamic_cast<Shadow*>(c.get()) || dynamic_cast<Outline*>(c.get())) c->SetEnabled(selected);
  }
}

// ---- sound section ---------------------------------------------------------

void MenuSettings::ApplySettingVolume(Slider* slider, const AudioMixerGroup& group, const char* parameter,
                                      const char* key, float value) {
  // Quietly: the slider's own change handler is this one.
  if (slider) slider->SetValueWithoutNotify(value);
  // All three groups belong to the one mixer the sound service plays
  // through, so a group the scene left unset still reaches it.
  group.audioMixer().SetFloat(parameter, value);
  // The mixer parameter and the preference key are separate names, such as "MusicEx" and
  // "MusicVolume"; SetSettings reads this key to restore the level.
  Prefs::SetFloat(key, value);
}

void MenuSettings::MasterVolume(float masterVolume) {
  ApplySettingVolume(MasterVolumeSlider, MasterAMG, "MasterEx", "MasterVolume", masterVolume);
}
void MenuSettings::MusicVolume(float musicVolume) {
  ApplySettingVolume(MusicVolumeSlider, MusicAMG, "MusicEx", "MusicVolume", musicVolume);
}
void MenuSettings::SfxVolume(float sfxVolume) {
  ApplySettingVolume(SfxVolumeSlider, SfxAMG, "SfxEx", "SfxVolume", sfxVolume);
}

void MenuSettings::ChangePlaylistRandom(int LeftOrRight) {
  Click();
  // The sound service reads the order at each track change.
  if (StepSettingsRow(SettingsRow::PlaylistRandom, LeftOrRight))
    ShowSettingsRow(SettingsRow::PlaylistRandom, CurrentPlaylistRandom);
}

}  // namespace dm::game
