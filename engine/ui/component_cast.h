#pragma once
// A fast exact-type check for the UI's per-frame walks: compares the
// registered type name instead of a dynamic_cast (which showed as most of
// the layout time). Only for types nothing derives from (the UI's
// components are final).
#include "engine/core/component.h"

namespace dm {

template <class T>
T* ExactCast(Component* c) {
  static_assert(std::is_final_v<T>, "ExactCast needs a final component type");
  return c && c->TypeName() == T::kTypeName ? static_cast<T*>(c) : nullptr;
}
template <class T>
const T* ExactCast(const Component* c) {
  static_assert(std::is_final_v<T>, "ExactCast needs a final component type");
  return c && c->TypeName() == T::kTypeName ? static_cast<const T*>(c) : nullptr;
}

}  // namespace dm
