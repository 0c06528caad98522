#pragma once
// The type registry: every component type lists its fields (with their
// types and defaults), its references to other objects and its handlers,
// once, in its own `static void Register(TypeBuilder<T>&)`. The scene and
// prefab loader, the scripts and the debug tools all work from this one list.
//
//   void GameLoading::Register(TypeBuilder<GameLoading>& t) {
//     t.Field("LoadingPanel", &GameLoading::LoadingPanel);
//     t.Handler("Retry", &GameLoading::Retry);
//   }
//   TypeRegistry::Instance().Register<GameLoading>();
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/field_traits.h"

namespace dm {

// A handler takes no argument or one of these.
enum class ArgKind { None, Text, Int, Float, Bool, Object };
const char* ArgKindName(ArgKind kind);

struct HandlerArg {
  ArgKind kind = ArgKind::None;
  std::string text;
  int integer = 0;
  float number = 0.0f;
  bool flag = false;
  GameObject* object = nullptr;
};

// Reads an argument of the given kind: from scene JSON or from script text.
std::string ParseArg(ArgKind kind, const nlohmann::json& value, const RefResolver& resolver, HandlerArg& out);
std::string ParseArgText(ArgKind kind, const std::string& text, const RefResolver& resolver, HandlerArg& out);

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Other;
  FieldKind elementKind = FieldKind::Other;  // for lists
  bool isStatic = false;
  nlohmann::json defaultValue;
  // Instance fields take the component; class-wide ones ignore it.
  std::function<nlohmann::json(const Component*)> get;
  std::function<std::string(Component*, const nlohmann::json&, const RefResolver&)> set;
  // Reference fields: the object referred to (index into a list), else null.
  std::function<GameObject*(const Component*, int index)> objectAt;
};

struct HandlerInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  bool isStatic = false;
  std::function<void(Component*, const HandlerArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;  // null for types with class-wide members only
  std::vector<FieldInfo> fields;
  std::vector<HandlerInfo> handlers;

  const FieldInfo* Field(std::string_view field) const;
  const HandlerInfo* Handler(std::string_view handler) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A field of T or of one of its base classes.
  template <class F, class B>
  TypeBuilder& Field(const char* name, F B::*member) {
    static_assert(std::is_base_of_v<Component, T>, "instance fields belong to components");
    static_assert(std::is_base_of_v<B, T>, "the field must belong to the type or a base of it");
    FieldInfo f;
    f.name = name;
    f.kind = FieldTraits<F>::kind;
    if constexpr (FieldTraits<F>::kind == FieldKind::List) f.elementKind = FieldTraits<F>::elementKind;
    f.get = [member](const Component* c) { return FieldTraits<F>::Get(static_cast<const T*>(c)->*member); };
    f.set = [member](Component* c, const nlohmann::json& j, const RefResolver& r) {
      return FieldTraits<F>::Set(static_cast<T*>(c)->*member, j, r);
    };
    f.objectAt =
        ObjectAccessor<F>([member](const Component* c) -> const F& { return static_cast<const T*>(c)->*member; });
    if constexpr (std::is_default_constructible_v<T>) {
      T sample;
      f.defaultValue = FieldTraits<F>::Get(sample.*member);
    }
    Add(std::move(f));
    return *this;
  }

  // A class-wide value: lives with the type, not with an object.
  template <class F>
  TypeBuilder& Static(const char* name, F* variable) {
    FieldInfo f;
    f.name = name;
    f.kind = FieldTraits<F>::kind;
    f.isStatic = true;
    f.get = [variable](const Component*) { return FieldTraits<F>::Get(*variable); };
    f.set = [variable](Component*, const nlohmann::json& j, const RefResolver& r) {
      return FieldTraits<F>::Set(*variable, j, r);
    };
    f.objectAt = ObjectAccessor<F>([variable](const Component*) -> const F& { return *variable; });
    f.defaultValue = FieldTraits<F>::Get(*variable);
    Add(std::move(f));
    return *this;
  }

  // A read-only value computed by a getter (a derived readout, for scripts).
  template <class F, class B>
  TypeBuilder& Readout(const char* name, F (B::*getter)() const) {
    static_assert(std::is_base_of_v<B, T>, "the getter must belong to the type or a base of it");
    FieldInfo f;
    f.name = name;
    f.kind = FieldTraits<std::decay_t<F>>::kind;
    f.get = [getter](const Component* c) {
      return FieldTraits<std::decay_t<F>>::Get((static_cast<const T*>(c)->*getter)());
    };
    f.set = [n = std::string(name)](Component*, const nlohmann::json&, const RefResolver&) {
      return "\"" + n + "\" is read-only";
    };
    Add(std::move(f));
    return *this;
  }

  template <class B>
  TypeBuilder& Handler(const char* name, void (B::*method)()) {
    static_assert(std::is_base_of_v<B, T>, "the handler must belong to the type or a base of it");
    HandlerInfo h;
    h.name = name;
    h.call = [method](Component* c, const HandlerArg&) { (static_cast<T*>(c)->*method)(); };
    AddHandler(std::move(h));
    return *this;
  }
  template <class A, class B>
  TypeBuilder& Handler(const char* name, void (B::*method)(A)) {
    static_assert(std::is_base_of_v<B, T>, "the handler must belong to the type or a base of it");
    using D = std::decay_t<A>;
    HandlerInfo h;
    h.name = name;
    h.arg = KindOf<D>();
    h.call = [method](Component* c, const HandlerArg& a) { (static_cast<T*>(c)->*method)(Extract<D>(a)); };
    AddHandler(std::move(h));
    return *this;
  }
  TypeBuilder& StaticHandler(const char* name, void (*fn)()) {
    HandlerInfo h;
    h.name = name;
    h.isStatic = true;
    h.call = [fn](Component*, const HandlerArg&) { fn(); };
    AddHandler(std::move(h));
    return *this;
  }
  template <class A>
  TypeBuilder& StaticHandler(const char* name, void (*fn)(A)) {
    using D = std::decay_t<A>;
    HandlerInfo h;
    h.name = name;
    h.arg = KindOf<D>();
    h.isStatic = true;
    h.call = [fn](Component*, const HandlerArg& a) { fn(Extract<D>(a)); };
    AddHandler(std::move(h));
    return *this;
  }

 private:
  template <class D>
  static constexpr ArgKind KindOf() {
    if constexpr (std::is_same_v<D, std::string>)
      return ArgKind::Text;
    else if constexpr (std::is_same_v<D, int>)
      return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
      return ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>)
      return ArgKind::Bool;
    else {
      static_assert(std::is_same_v<D, GameObject*>, "handler arguments: text, int, float, bool or GameObject*");
      return ArgKind::Object;
    }
  }
  template <class D>
  static D Extract(const HandlerArg& a) {
    if constexpr (std::is_same_v<D, std::string>)
      return a.text;
    else if constexpr (std::is_same_v<D, int>)
      return a.integer;
    else if constexpr (std::is_same_v<D, float>)
      return a.number;
    else if constexpr (std::is_same_v<D, bool>)
      return a.flag;
    else
      return a.object;
  }
  template <class F, class Access>
  static std::function<GameObject*(const Component*, int)> ObjectAccessor(Access access) {
    if constexpr (IsReference<F>::value) {
      return [access](const Component* c, int) { return FieldTraits<F>::Object(access(c)); };
    } else if constexpr (FieldTraits<F>::kind == FieldKind::List) {
      using E = typename F::value_type;
      if constexpr (IsReference<E>::value) {
        return [access](const Component* c, int index) -> GameObject* {
          const F& list = access(c);
          if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
          return FieldTraits<E>::Object(list[static_cast<size_t>(index)]);
        };
      } else {
        return {};
      }
    } else {
      return {};
    }
  }
  void Add(FieldInfo f) { info_.fields.push_back(std::move(f)); }
  void AddHandler(HandlerInfo h) { info_.handlers.push_back(std::move(h)); }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  template <class T>
  void Register() {
    TypeInfo& info = Begin(std::string(T::kTypeName));
    if constexpr (std::is_base_of_v<Component, T>) info.create = [] { return std::make_unique<T>(); };
    TypeBuilder<T> builder(info);
    T::Register(builder);
  }
  // Class-wide members of a type that is not a component (Time, for one).
  template <class T>
  void RegisterStatics(const char* name, void (*registerFn)(TypeBuilder<T>&)) {
    TypeInfo& info = Begin(name);
    TypeBuilder<T> builder(info);
    registerFn(builder);
  }

  const TypeInfo* Find(std::string_view name) const;
  std::vector<const TypeInfo*> All() const;

 private:
  TypeInfo& Begin(std::string name);
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
};

// Calls a handler on a component (or class-wide); errors in the handler are
// logged and end only that call.
void InvokeHandler(const HandlerInfo& handler, Component* target, const HandlerArg& arg);

}  // namespace dm
