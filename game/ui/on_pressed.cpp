#include "game/ui/on_pressed.h"

#include "engine/prefs/prefs.h"

namespace dm::game {

namespace {
bool Usable(const GameObject* o) { return o && !o->IsDestroyed(); }
}  // namespace

void OnPressed::Register(TypeBuilder<OnPressed>& t) {
  t.Field("ImagesToEffect", &OnPressed::ImagesToEffect);
  t.Field("ColorToApply", &OnPressed::ColorToApply);
  t.Field("ColorApplyDuration", &OnPressed::ColorApplyDuration);
  t.Field("Outline", &OnPressed::Outline);
  t.Field("OutlineScale", &OnPressed::OutlineScale);
  t.Field("OutlineScaleDuration", &OnPressed::OutlineScaleDuration);
  t.Field("NormalScale", &OnPressed::NormalScale);
  t.Handler("OnDown", &OnPressed::OnDown);
  t.Handler("OnUp", &OnPressed::OnUp);
  t.Handler("OutlineOff", &OnPressed::OutlineOff);
}

void OnPressed::Awake() {
  if (!Usable(Outline)) return;
  Outline->SetActive(false);
  NormalScale = Outline->transform().LocalScale();
}

// A button hidden in mid-press gets no pointer-up: it is put at rest at once,
// as the release would have left it, so that it does not come back tinted.
void OnPressed::OnDisable() {
  if (!pressed_) return;
  pressed_ = false;
  StopTweens();
  if (Usable(Outline)) {
    Outline->SetActive(false);
    Outline->transform().SetLocalScale(NormalScale);
  }
  const glm::vec4 rest{1.0f, 1.0f, 1.0f, Prefs::GetFloat("Transparency")};
  for (Image* image : ImagesToEffect)
    if (image && !image->IsDestroyed()) image->color = rest;
}

void OnPressed::OnDown() {
  pressed_ = true;
  if (Usable(Outline)) {
    Outline->SetActive(true);
    outlineTween_.Kill();
    tween::KillTweens(Outline->transform());
    outlineTween_ =
        tween::ScaleTo(Outline->transform(), OutlineScale, OutlineScaleDuration).SetUpdate(true).OnComplete([this] {
          OutlineOff();
        });
  }
  TintImages(ColorToApply);
}

void OnPressed::OnUp() {
  pressed_ = false;
  if (Usable(Outline)) {
    // Stopped first: a grow still running would pull the scale off its rest.
    outlineTween_.Kill();
    Outline->SetActive(false);
    Outline->transform().SetLocalScale(NormalScale);
  }
  TintImages({1.0f, 1.0f, 1.0f, Prefs::GetFloat("Transparency")});
}

void OnPressed::OutlineOff() {
  if (Usable(Outline)) Outline->SetActive(false);
}

void OnPressed::TintImages(glm::vec4 color) {
  // A tint still running from the last press or release would fight this one.
  for (tween::Tween& t : tintTweens_) t.Kill();
  tintTweens_.clear();
  for (Image* image : ImagesToEffect)
    if (image && !image->IsDestroyed() && !image->gameObject().IsDestroyed())
      tintTweens_.push_back(tween::ColorTo(*image, color, ColorApplyDuration).SetUpdate(true));
}

void OnPressed::StopTweens() {
  outlineTween_.Kill();
  for (tween::Tween& t : tintTweens_) t.Kill();
  tintTweens_.clear();
}

}  // namespace dm::game
