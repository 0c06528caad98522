/*
 * Draws the shared fill into the object's own image and only then advances it, wrapping at the
 * top.
 */
#include "game/ui/fill_image.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace dm::game {

float FillImage::t = 0.0f;

void FillImage::Register(TypeBuilder<FillImage>& b) {
  b.Static("t", &FillImage::t);
  b.Field("image", &FillImage::image);
}

void FillImage::Start() { image = gameObject().GetComponent<Image>(); }

void FillImage::Update() {
  const bool shown = image && !image->IsDestroyed();
  if (shown) image->fillAmount = std::clamp(t, 0.0f, 1.0f);
  t += kRate * Time::UnscaledDeltaTime();
  // The overshoot is dropped: 1.004 restarts from 0, not from 0.004.
  if (t > 1.0f) {
    if (shown) image->fillAmount = 0.0f;
    t = 0.0f;
  }
}

}  // namespace dm::game
