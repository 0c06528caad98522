#include "engine/ui/image.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace dm {

void Image::Register(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite);
  t.Field("color", &Image::color);
  t.Field("fillAmount", &Image::fillAmount);
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("fillOrigin", &Image::fillOrigin);
  t.Field("raycastTarget", &Image::raycastTarget);
  t.Handler("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetNativeSize() {
  if (!sprite) return;
  RectTransform* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  // Stretched anchors collapse to the point the pivot refers to, so the
  // pivot stays where it was and the size becomes exactly the sprite's.
  const glm::vec2 point = rt->anchorMin + (rt->anchorMax - rt->anchorMin) * rt->pivot;
  rt->anchorMin = rt->anchorMax = point;
  rt->sizeDelta = glm::vec2(static_cast<float>(sprite->width), static_cast<float>(sprite->height));
}

}  // namespace dm
