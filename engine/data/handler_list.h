#pragma once
// A list of handlers bound in a scene file, called together (a button's
// click). Each entry names a target object, a component type on it, a
// registered handler of that type and its one argument:
//   "onClick": [{"target": "Canvas/Menu", "type": "GamePlayUIController",
//                "handler": "BackFrom", "arg": "Truck"}]
// Unknown targets, types, handlers or wrong arguments are load errors.
#include <string>
#include <vector>

#include "engine/data/type_registry.h"

namespace dm {

struct HandlerBinding {
  Component* target = nullptr;  // null for a class-wide handler
  const HandlerInfo* handler = nullptr;
  HandlerArg arg;
  std::string targetPath, typeName;
};

class HandlerList {
 public:
  void Invoke() const;
  void Add(HandlerBinding binding) { bindings_.push_back(std::move(binding)); }
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void Clear() {
    bindings_.clear();
    listeners_.clear();
  }
  size_t size() const { return bindings_.size() + listeners_.size(); }
  const std::vector<HandlerBinding>& bindings() const { return bindings_; }

 private:
  std::vector<HandlerBinding> bindings_;
  std::vector<std::function<void()>> listeners_;  // added by code, not by the scene
};

template <>
struct FieldTraits<HandlerList> {
  static constexpr FieldKind kind = FieldKind::Binding;
  static nlohmann::json Get(const HandlerList& v);
  static std::string Set(HandlerList& v, const nlohmann::json& j, const RefResolver& r);
};

}  // namespace dm
