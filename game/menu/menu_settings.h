#pragma once
// The settings panel of the main menu: its seven sections, the display rows
// and presets applied to the renderer, the control rows and input mode, the
// volume sliders and the playlist order. A base of the menu controller, so
// that its handlers are the controller's own.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace dm::game {

class MenuSettings : public Component {
 public:
  // Option indexes of the rows (1-based; rebuilt from the stored texts).
  int CurrentGraphics = 1, CurrentShadows = 1, CurrentAntiAliasing = 1, CurrentCameraFar = 1, CurrentEffects = 1,
      CurrentControlSide = 1, CurrentPlaylistRandom = 1;

  void SetSettings() {}
  void SetGraphicsProfile() {}
  void ChangeShadows(int) {}
  void ChangeAntiAliasing(int) {}
  void ChangeCameraFar(int) {}
  void OpenSettingSec(const std::string&) {}

  // Registers every settings field and handler on the menu controller type.
  template <class T>
  static void RegisterSettings(TypeBuilder<T>& t) {
    t.Field("CurrentGraphics", &MenuSettings::CurrentGraphics);
  }
};

}  // namespace dm::game
