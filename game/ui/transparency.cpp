/*
 * Keeps one opacity value in the prefs and spreads it over the listed images and labels, the
 * slider and its button. Awake applies the value before it calls ShowSlider, because ShowSlider
 * reads the stored opacity back and needs the clamped one. Whether the slider is open has no field
 * of its own: it is read from the slider object's active flag, which the toggle inverts.
 */
#include "game/ui/transparency.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "game/audio/audio_controller.h"

namespace dm::game {

namespace {
constexpr const char* kTransparencyKey = "Transparency";
constexpr const char* kFirstTimeKey = "TransparencyFirstTime";

bool Usable(const Component* c) { return c && !c->IsDestroyed(); }
}  // namespace

void Transparency::Register(TypeBuilder<Transparency>& t) {
  t.Field("TransparencyButton", &Transparency::TransparencyButton);
  t.Field("TransparencySlider", &Transparency::TransparencySlider);
  t.Field("PanelAllImagesComp", &Transparency::PanelAllImagesComp);
  t.Field("PanelAllTextComp", &Transparency::PanelAllTextComp);
  t.Readout("SliderShown", &Transparency::SliderShown);
  t.Handler("SetTransparency", &Transparency::SetTransparency);
  t.Handler("ToggleTransparencySlider", &Transparency::ToggleTransparencySlider);
  t.Handler("FirstTimeSlider", &Transparency::FirstTimeSlider);
}

void Transparency::Awake() {
  SetTransparency(Prefs::GetFloat(kTransparencyKey));
  // Only the exact text "No" opens the slider; with any other value it starts closed.
  ShowSlider(Prefs::GetString(kFirstTimeKey) == "No");
}

void Transparency::SetTransparency(float alpha) {
  // Opacity is a fraction; a value from elsewhere (a script, a bad slider
  // range) is brought into range rather than stored as nonsense.
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  Prefs::SetFloat(kTransparencyKey, alpha);
  // Without notifying: the slider's own handler is this one.
  if (Usable(TransparencySlider)) TransparencySlider->SetValueWithoutNotify(alpha);
  // The button and its icon get their colour in ShowSlider; this loop reaches them only if they
  // are listed too.
  for (Image* image : PanelAllImagesComp)
    if (Usable(image)) image->color.a = alpha;
  for (Text* text : PanelAllTextComp)
    if (Usable(text)) text->color.a = alpha;
}

void Transparency::ToggleTransparencySlider() {
  AudioController::Instance().PlaySFX("BtnClick");
  ShowSlider(!SliderShown());
}

void Transparency::FirstTimeSlider() {
  // Runs on every slider change, but writes only on the step from "No" to "Yes".
  if (Prefs::GetString(kFirstTimeKey) == "No") Prefs::SetString(kFirstTimeKey, "Yes");
}

bool Transparency::SliderShown() const {
  // A missing or destroyed slider counts as closed.
  return Usable(TransparencySlider) && TransparencySlider->gameObject().activeSelf();
}

void Transparency::ShowSlider(bool show) {
  const float c = show ? kGrey : 1.0f;
  const glm::vec4 colour{c, c, c, Prefs::GetFloat(kTransparencyKey)};
  if (Usable(TransparencyButton)) {
    TransparencyButton->color = colour;
    // The icon is optional: without a first child, or without an Image on it, only the button is
    // coloured.
    if (Transform* icon = TransparencyButton->transform().GetChild(0))
      if (Image* image = icon->gameObject().GetComponent<Image>()) image->color = colour;
  }
  if (Usable(TransparencySlider)) TransparencySlider->gameObject().SetActive(show);
}

}  // namespace dm::game
