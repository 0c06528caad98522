/*
 * Binds the label's fields to their names in the type registry; the member text_ goes in under the
 * key "text".
 */
#include "engine/ui/text.h"

namespace dm {

void Text::Register(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text_);
  t.Field("fontSize", &Text::fontSize);
  t.Field("color", &Text::color);
  t.Field("alignment", &Text::alignment);
  t.Field("verticalAlignment", &Text::verticalAlignment);
  t.Field("bold", &Text::bold);
  t.Field("wrap", &Text::wrap);
  t.Field("raycastTarget", &Text::raycastTarget);
}

}  // namespace dm
