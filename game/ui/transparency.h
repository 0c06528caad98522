#pragma once
// The opacity control of the driving controls: a button that opens and
// closes a slider, and the slider that sets how opaque the controls' images
// and labels are. The value is stored under "Transparency" (0..1) and read by
// the HUD and by the pressed-button feedback.
//
// The button (and the image of its first child, its icon) is grey while the
// slider is open and white while it is closed, both at the stored opacity.
// Until the player has used the slider once ("TransparencyFirstTime" is
// "No") the slider starts open, to be found.
//
// The scene binds SetTransparency and FirstTimeSlider to the slider's
// onValueChanged (the second records the slider's first use) and
// ToggleTransparencySlider to the button.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace dm::game {

class Transparency : public Component {
  DM_COMPONENT(Transparency)
 public:
  static void Register(TypeBuilder<Transparency>& t);

  Image* TransparencyButton = nullptr;
  Slider* TransparencySlider = nullptr;
  std::vector<Image*> PanelAllImagesComp;
  std::vector<Text*> PanelAllTextComp;

  static constexpr float kGrey = 0.5f;  // the button's colour while the slider is open

  // Applies the stored opacity and opens the slider on first use.
  void Awake() override;

  // Stores alpha (kept within 0..1), moves the slider there and gives every
  // listed image and label that alpha, their colours unchanged.
  void SetTransparency(float alpha);
  void ToggleTransparencySlider();
  // Records that the player has used the slider.
  void FirstTimeSlider();

  bool SliderShown() const;

 private:
  // Colours the button and its icon (r, g, b) at the stored opacity, and
  // shows or hides the slider.
  void ShowSlider(bool show);
};

}  // namespace dm::game
