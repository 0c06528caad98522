#pragma once
// A handler list that passes a value: a slider's new value, an input field's
// text. Scene bindings are written as for any HandlerList; a bound handler
// whose argument is of the value's kind (float for ValueHandlerList<float>,
// text for ValueHandlerList<std::string>) gets the new value in place of a
// fixed argument, so its "arg" may be left out. Other handlers get their
// bound argument as usual. Code adds listeners that take the value.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/handler_list.h"

namespace dm {

template <class V>
class ValueHandlerList {
 public:
  static constexpr ArgKind kKind = std::is_same_v<V, float> ? ArgKind::Float : ArgKind::Text;

  void Invoke(const V& value) const {
    for (const HandlerBinding& b : bindings.bindings()) {
      if (!b.handler) continue;
      if (!b.handler->isStatic && (!b.target || b.target->IsDestroyed())) continue;
      HandlerArg arg = b.arg;
      if (b.handler->arg == kKind) {
        if constexpr (std::is_same_v<V, float>)
          arg.number = value;
        else
          arg.text = value;
      }
      InvokeHandler(*b.handler, b.target, arg);
    }
    for (const auto& l : listeners_) {
      try {
        l(value);
      } catch (const std::exception& e) {
        Log::Error(std::string("A value listener failed: ") + e.what());
      }
    }
  }
  void AddListener(std::function<void(const V&)> listener) { listeners_.push_back(std::move(listener)); }
  void Clear() {
    bindings.Clear();
    listeners_.clear();
  }
  size_t size() const { return bindings.size() + listeners_.size(); }

  HandlerList bindings;  // from the scene (their own code listeners are not called)

 private:
  std::vector<std::function<void(const V&)>> listeners_;
};

template <class V>
struct FieldTraits<ValueHandlerList<V>> {
  static constexpr FieldKind kind = FieldKind::Binding;
  static nlohmann::json Get(const ValueHandlerList<V>& v) { return FieldTraits<HandlerList>::Get(v.bindings); }
  static std::string Set(ValueHandlerList<V>& v, const nlohmann::json& j, const RefResolver& r) {
    nlohmann::json filled = j;
    if (filled.is_array()) {
      // A handler that takes the value needs no "arg": give it a placeholder.
      for (nlohmann::json& e : filled) {
        if (!e.is_object() || e.contains("arg") || !e.contains("type") || !e.contains("handler")) continue;
        if (!e["type"].is_string() || !e["handler"].is_string()) continue;
        const TypeInfo* type = TypeRegistry::Instance().Find(e["type"].template get<std::string>());
        const HandlerInfo* h = type ? type->Handler(e["handler"].template get<std::string>()) : nullptr;
        if (h && h->arg == ValueHandlerList<V>::kKind) e["arg"] = V{};
      }
    }
    return FieldTraits<HandlerList>::Set(v.bindings, filled, r);
  }
};

}  // namespace dm
