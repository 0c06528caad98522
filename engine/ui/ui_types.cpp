/*
 * Each call adds one component class to the single process-wide registry, from text and sprites to
 * the shadow and outline effects, so a new UI component needs its own call and its header here.
 */
#include "engine/ui/ui_types.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_effects.h"

namespace dm {

void RegisterUiTypes() {
  TypeRegistry& r = TypeRegistry::Instance();
  r.Register<Text>();
  r.Register<SpriteRenderer>();
  r.Register<RectTransform>();
  r.Register<Canvas>();
  r.Register<Image>();
  r.Register<Button>();
  r.Register<Slider>();
  r.Register<InputField>();
  r.Register<RectMask>();
  r.Register<Shadow>();
  r.Register<Outline>();
}

}  // namespace dm
