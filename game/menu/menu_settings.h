#pragma once
// The settings panel of the main menu: its seven sections, the display rows
// and presets applied to the renderer, the control rows and input mode, the
// volume sliders and the playlist order. A base of the menu controller, so
// that its handlers are the controller's own.
//
// Every setting is a text (volumes: a float) in the preference store; the
// panel shows it as an upper-case label and a strip of tiles named
// "Option (1)", "Option (2)", ... under the row's holder, the chosen tile
// green and the others white. The row indexes (Current...) are 1-based and
// rebuilt from the stored texts by SetSettings(). A stored text outside a
// row's list leaves that row as the scene shows it. Scene references that are
// not set are skipped, so a partly built panel still works.
#include <glm/glm.hpp>
#include <initializer_list>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace dm::game {

class MenuSettings : public Component {
 public:
  // Sections: a panel and its tab button each.
  GameObject* DisplaySec = nullptr;
  GameObject* ControlSec = nullptr;
  GameObject* SoundSec = nullptr;
  GameObject* PrivacySec = nullptr;
  GameObject* AboutUsSec = nullptr;
  GameObject* ResetSec = nullptr;
  GameObject* BillboardSec = nullptr;
  Button* DisplaySecBtn = nullptr;
  Button* ControlSecBtn = nullptr;
  Button* SoundSecBtn = nullptr;
  Button* PrivacySecBtn = nullptr;
  Button* AboutUsSecBtn = nullptr;
  Button* ResetSecBtn = nullptr;
  Button* BillboardSecBtn = nullptr;

  // Display rows: label and tile holder.
  Text* GraphicsStateText = nullptr;
  GameObject* GraphicsBg = nullptr;
  Text* ShadowsStateText = nullptr;
  GameObject* ShadowsBg = nullptr;
  Text* AntiAliasingStateText = nullptr;
  GameObject* AntiAliasingBg = nullptr;
  Text* CameraFarText = nullptr;
  GameObject* CameraFarBg = nullptr;
  Text* EffectsText = nullptr;
  GameObject* EffectsBg = nullptr;

  // Control section: the side row, the three input-mode buttons and the
  // three side previews (children "Left" and "Right").
  Text* ControlSideText = nullptr;
  GameObject* ControlSideBg = nullptr;
  Button* ArrowsBtn = nullptr;
  Button* SteeringBtn = nullptr;
  Button* TiltBtn = nullptr;
  GameObject* ArrowsSidesHolder = nullptr;
  GameObject* SteeringSidesHolder = nullptr;
  GameObject* TiltSidesHolder = nullptr;

  // Sound section: the sliders, the mixer groups behind "MasterEx",
  // "MusicEx", "SfxEx", and the playlist-order row.
  Slider* MasterVolumeSlider = nullptr;
  Slider* MusicVolumeSlider = nullptr;
  Slider* SfxVolumeSlider = nullptr;
  AudioMixerGroup MasterAMG;
  AudioMixerGroup MusicAMG;
  AudioMixerGroup SfxAMG;
  Text* PlaylistRandomStateText = nullptr;
  GameObject* PlaylistRandomBg = nullptr;

  // Option indexes of the rows (1-based; rebuilt from the stored texts).
  int CurrentGraphics = 1, CurrentShadows = 1, CurrentAntiAliasing = 1, CurrentCameraFar = 1, CurrentEffects = 1,
      CurrentControlSide = 1, CurrentPlaylistRandom = 1;

  // Row arrows: -1 left, +1 right; 0 re-applies the current index. Each call
  // plays the click. Past either end a row wraps round.
  void ChangeGraphics(int LeftOrRight);
  void ChangeShadows(int LeftOrRight);
  void ChangeAntiAliasing(int LeftOrRight);
  void ChangeCameraFar(int LeftOrRight);
  void ChangeEffects(int LeftOrRight);
  // Applies the stored preset ("Low" ... "Special"; "Custom" and unknown
  // texts only refresh the panel).
  void SetGraphicsProfile();
  // Shows every stored setting and re-applies input mode and volumes.
  void SetSettings();
  // One colour per tile of the row, in tile order.
  void ChangeGraphicsColor(glm::vec4 o1, glm::vec4 o2, glm::vec4 o3, glm::vec4 o4, glm::vec4 o5);
  void ChangeShadowsColor(glm::vec4 o1, glm::vec4 o2, glm::vec4 o3, glm::vec4 o4);
  void ChangeAntiAliasingColor(glm::vec4 o1, glm::vec4 o2, glm::vec4 o3, glm::vec4 o4);
  void ChangeCameraFarColor(glm::vec4 o1, glm::vec4 o2, glm::vec4 o3);
  void ChangeEffectsColor(glm::vec4 o1, glm::vec4 o2);
  // "Display", "Control", "Sound", "Privacy", "AboutUs", "Reset", "Billboard".
  void OpenSettingSec(const std::string& secname);
  void SetSections(bool isdisplay, bool iscontrol, bool issound, bool isprivacy, bool isaboutus, bool isreset,
                   bool isbillboard);
  // The reset button: every setting back to its reset value, shown at once.
  void ResetSettings();

  void ChangeControlSide(int LeftOrRight);
  void ChangeControlSideColor(glm::vec4 o1, glm::vec4 o2);
  // Shows the layout preview of the stored side.
  void SetControlSides();
  // "Arrows", "Steering" or "Tilt": the vehicle package's input mode.
  void SetVehicleControl(const std::string& control);
  void SetControlBtns(bool arrows, bool steering, bool tilt);
  // Slider handlers: levels in dB, passed through unchanged.
  void MasterVolume(float masterVolume);
  void MusicVolume(float musicVolume);
  void SfxVolume(float sfxVolume);
  void ChangePlaylistRandom(int LeftOrRight);
  void ChangePlaylistRandomColor(glm::vec4 o1, glm::vec4 o2);

  // Registers every settings field and handler on the menu controller type.
  template <class T>
  static void RegisterSettings(TypeBuilder<T>& t) {
    t.Field("DisplaySec", &MenuSettings::DisplaySec);
    t.Field("ControlSec", &MenuSettings::ControlSec);
    t.Field("SoundSec", &MenuSettings::SoundSec);
    t.Field("PrivacySec", &MenuSettings::PrivacySec);
    t.Field("AboutUsSec", &MenuSettings::AboutUsSec);
    t.Field("ResetSec", &MenuSettings::ResetSec);
    t.Field("BillboardSec", &MenuSettings::BillboardSec);
    t.Field("DisplaySecBtn", &MenuSettings::DisplaySecBtn);
    t.Field("ControlSecBtn", &MenuSettings::ControlSecBtn);
    t.Field("SoundSecBtn", &MenuSettings::SoundSecBtn);
    t.Field("PrivacySecBtn", &MenuSettings::PrivacySecBtn);
    t.Field("AboutUsSecBtn", &MenuSettings::AboutUsSecBtn);
    t.Field("ResetSecBtn", &MenuSettings::ResetSecBtn);
    t.Field("BillboardSecBtn", &MenuSettings::BillboardSecBtn);
    t.Field("GraphicsStateText", &MenuSettings::GraphicsStateText);
    t.Field("GraphicsBg", &MenuSettings::GraphicsBg);
    t.Field("ShadowsStateText", &MenuSettings::ShadowsStateText);
    t.Field("ShadowsBg", &MenuSettings::ShadowsBg);
    t.Field("AntiAliasingStateText", &MenuSettings::AntiAliasingStateText);
    t.Field("AntiAliasingBg", &MenuSettings::AntiAliasingBg);
    t.Field("CameraFarText", &MenuSettings::CameraFarText);
    t.Field("CameraFarBg", &MenuSettings::CameraFarBg);
    t.Field("EffectsText", &MenuSettings::EffectsText);
    t.Field("EffectsBg", &MenuSettings::EffectsBg);
    t.Field("ControlSideText", &MenuSettings::ControlSideText);
    t.Field("ControlSideBg", &MenuSettings::ControlSideBg);
    t.Field("ArrowsBtn", &MenuSettings::ArrowsBtn);
    t.Field("SteeringBtn", &MenuSettings::SteeringBtn);
    t.Field("TiltBtn", &MenuSettings::TiltBtn);
    t.Field("ArrowsSidesHolder", &MenuSettings::ArrowsSidesHolder);
    t.Field("SteeringSidesHolder", &MenuSettings::SteeringSidesHolder);
    t.Field("TiltSidesHolder", &MenuSettings::TiltSidesHolder);
    t.Field("MasterVolumeSlider", &MenuSettings::MasterVolumeSlider);
    t.Field("MusicVolumeSlider", &MenuSettings::MusicVolumeSlider);
    t.Field("SfxVolumeSlider", &MenuSettings::SfxVolumeSlider);
    t.Field("MasterAMG", &MenuSettings::MasterAMG);
    t.Field("MusicAMG", &MenuSettings::MusicAMG);
    t.Field("SfxAMG", &MenuSettings::SfxAMG);
    t.Field("PlaylistRandomStateText", &MenuSettings::PlaylistRandomStateText);
    t.Field("PlaylistRandomBg", &MenuSettings::PlaylistRandomBg);
    t.Field("CurrentGraphics", &MenuSettings::CurrentGraphics);
    t.Field("CurrentShadows", &MenuSettings::CurrentShadows);
    t.Field("CurrentAntiAliasing", &MenuSettings::CurrentAntiAliasing);
    t.Field("CurrentCameraFar", &MenuSettings::CurrentCameraFar);
    t.Field("CurrentEffects", &MenuSettings::CurrentEffects);
    t.Field("CurrentControlSide", &MenuSettings::CurrentControlSide);
    t.Field("CurrentPlaylistRandom", &MenuSettings::CurrentPlaylistRandom);
    t.Handler("ChangeGraphics", &MenuSettings::ChangeGraphics);
    t.Handler("ChangeShadows", &MenuSettings::ChangeShadows);
    t.Handler("ChangeAntiAliasing", &MenuSettings::ChangeAntiAliasing);
    t.Handler("ChangeCameraFar", &MenuSettings::ChangeCameraFar);
    t.Handler("ChangeEffects", &MenuSettings::ChangeEffects);
    t.Handler("SetGraphicsProfile", &MenuSettings::SetGraphicsProfile);
    t.Handler("SetSettings", &MenuSettings::SetSettings);
    t.Handler("OpenSettingSec", &MenuSettings::OpenSettingSec);
    t.Handler("ResetSettings", &MenuSettings::ResetSettings);
    t.Handler("ChangeControlSide", &MenuSettings::ChangeControlSide);
    t.Handler("SetControlSides", &MenuSettings::SetControlSides);
    t.Handler("SetVehicleControl", &MenuSettings::SetVehicleControl);
    t.Handler("MasterVolume", &MenuSettings::MasterVolume);
    t.Handler("MusicVolume", &MenuSettings::MusicVolume);
    t.Handler("SfxVolume", &MenuSettings::SfxVolume);
    t.Handler("ChangePlaylistRandom", &MenuSettings::ChangePlaylistRandom);
  }

 private:
  enum class SettingsRow { Graphics, Shadows, AntiAliasing, CameraFar, Effects, ControlSide, PlaylistRandom };
  struct SettingsRowParts {
    int& index;
    Text* label;
    GameObject* tiles;
  };
  SettingsRowParts SettingsRowOf(SettingsRow row);
  // Steps the row's index and stores the value it lands on; false (nothing
  // stored) when the index is outside the row even after wrapping.
  bool StepSettingsRow(SettingsRow row, int LeftOrRight);
  // Label, index and tiles for a 1-based index of the row.
  void ShowSettingsRow(SettingsRow row, int index);
  // Shows the stored value when it is one of the row's; else leaves the row.
  void ShowStoredSetting(SettingsRow row);
  static void PaintSettingTiles(GameObject* holder, std::initializer_list<glm::vec4> colours);
  void ApplySettingVolume(Slider* slider, const AudioMixerGroup& group, const char* parameter, const char* key,
                          float value);
};

// Puts the stored "Effects" and "TextureQuality" texts into the renderer:
// Effects "On" draws every particle and the screen vignette, "Off" a third
// of the particles and no vignette; TextureQuality "Half" uploads scene
// textures at half size, "Full" at full size. Other texts change nothing.
// Called with every write of shadows or anti-aliasing, and at process start.
void ApplyStoredRenderExtras();

}  // namespace dm::game
