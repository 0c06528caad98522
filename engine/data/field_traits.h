/*
 * Converts fields to and from JSON, with the conversion chosen at compile time from the field's
 * C++ type. Get returns the JSON value; Set checks the JSON's shape, writes the field and returns
 * an empty string, or returns a message that says what was expected. Lists call the traits of
 * their element type, so they can nest. References are stored as object paths, which Set turns
 * back into pointers through the RefResolver, so the objects named must be resolvable by then.
 */
#pragma once
// How a field's C++ type reads from and writes to the JSON of scene files,
// scripts and debug tools. Values: bool, int, float, double, text, vectors
// and colours (arrays), enums (integers), references to scene objects or to
// their components (object paths), and vectors of any of these.
#include <array>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"

namespace dm {

// Finds scene objects named by a reference path during loading or scripting.
struct RefResolver {
  // "" or null: no object. Otherwise a path of names.
  virtual GameObject* Resolve(const std::string& path) const = 0;
  virtual ~RefResolver() = default;
};

// Lets code branch on a field's kind without knowing its C++ type. Kinds are coarser than types:
// float and double share Float, std::vector and std::array share List.
enum class FieldKind { Bool, Int, Float, Text, Vector, Enum, ObjectRef, ComponentRef, List, Binding, Other };

// Declared but not defined, so using a field of an unsupported type fails to compile. Enable is
// the slot for the enable_if conditions of the partial specialisations.
template <class T, class Enable = void>
struct FieldTraits;

// Check is pasted into Set and therefore can use j. What must be a string literal, since it is
// joined to its neighbours by the compiler.
#define DM_PLAIN_FIELD(Type, Kind, Check, What)                                    \
  template <>                                                                      \
  struct FieldTraits<Type> {                                                       \
    static constexpr FieldKind kind = FieldKind::Kind;                             \
    static nlohmann::json Get(const Type& v) { return v; }                         \
    static std::string Set(Type& v, const nlohmann::json& j, const RefResolver&) { \
      if (!(Check)) return "expected " What ", got " + j.dump();                   \
      v = j.get<Type>();                                                           \
      return {};                                                                   \
    }                                                                              \
  };
// A whole number such as 3 is accepted for a float or double, but 3.0 is refused for an int,
// because JSON keeps it as a floating-point value.
DM_PLAIN_FIELD(bool, Bool, j.is_boolean(), "true or false")
DM_PLAIN_FIELD(int, Int, j.is_number_integer(), "an integer")
DM_PLAIN_FIELD(float, Float, j.is_number(), "a number")
DM_PLAIN_FIELD(double, Float, j.is_number(), "a number")
DM_PLAIN_FIELD(std::string, Text, j.is_string(), "a text")
#undef DM_PLAIN_FIELD

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static constexpr FieldKind kind = FieldKind::Vector;
  static nlohmann::json Get(const V& v) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static std::string Set(V& v, const nlohmann::json& j, const RefResolver&) {
    if (!j.is_array() || j.size() != static_cast<size_t>(N))
      return "expected an array of " + std::to_string(N) + " numbers, got " + j.dump();
    for (int i = 0; i < N; ++i) {
      if (!j[static_cast<size_t>(i)].is_number()) return "expected numbers, got " + j.dump();
      v[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return {};
  }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr FieldKind kind = FieldKind::Enum;
  // Saved as the number, so reordering or inserting enumerators changes what existing files mean.
  static nlohmann::json Get(const E& v) { return static_cast<int>(v); }
  static std::string Set(E& v, const nlohmann::json& j, const RefResolver&) {
    if (!j.is_number_integer()) return "expected an integer, got " + j.dump();
    v = static_cast<E>(j.get<int>());
    return {};
  }
};

template <>
struct FieldTraits<GameObject*> {
  static constexpr FieldKind kind = FieldKind::ObjectRef;
  static nlohmann::json Get(GameObject* const& v) {
    // A destroyed object is written as null, not as a path that would no longer resolve.
    return v && !v->IsDestroyed() ? nlohmann::json(v->Path()) : nlohmann::json();
  }
  static GameObject* Object(GameObject* const& v) { return v; }
  static std::string Set(GameObject*& v, const nlohmann::json& j, const RefResolver& r) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      v = nullptr;
      return {};
    }
    if (!j.is_string()) return "expected an object path, got " + j.dump();
    v = r.Resolve(j.get<std::string>());
    return v ? std::string{} : "no object at \"" + j.get<std::string>() + "\"";
  }
};

// The path names only the object; the field's type C picks the component on it. C must be a
// complete type here, as is_base_of needs its definition, and must have kTypeName for the message.
template <class C>
struct FieldTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static constexpr FieldKind kind = FieldKind::ComponentRef;
  static nlohmann::json Get(C* const& v) {
    return v && !v->IsDestroyed() ? nlohmann::json(v->gameObject().Path()) : nlohmann::json();
  }
  // Gives the object that owns the component, so both kinds of reference can be followed in the
  // same way.
  static GameObject* Object(C* const& v) { return v && !v->IsDestroyed() ? &v->gameObject() : nullptr; }
  static std::string Set(C*& v, const nlohmann::json& j, const RefResolver& r) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      v = nullptr;
      return {};
    }
    if (!j.is_string()) return "expected an object path, got " + j.dump();
    GameObject* go = r.Resolve(j.get<std::string>());
    if (!go) return "no object at \"" + j.get<std::string>() + "\"";
    v = go->GetComponent<C>();
    return v ? std::string{} : "the object at \"" + j.get<std::string>() + "\" has no " + std::string(C::kTypeName);
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static constexpr FieldKind kind = FieldKind::List;
  static constexpr FieldKind elementKind = FieldTraits<T>::kind;
  static nlohmann::json Get(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const T& e : v) {
      if constexpr (std::is_same_v<T, bool>)
        a.push_back(static_cast<bool>(e));
      else
        a.push_back(FieldTraits<T>::Get(e));
    }
    return a;
  }
  static std::string Set(std::vector<T>& v, const nlohmann::json& j, const RefResolver& r) {
    if (!j.is_array()) return "expected an array, got " + j.dump();
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      std::string err;
      // The elements of std::vector<bool> are proxies that cannot bind to bool&, so the value goes
      // through a local.
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        err = FieldTraits<bool>::Set(b, j[i], r);
        out[i] = b;
      } else {
        err = FieldTraits<T>::Set(out[i], j[i], r);
      }
      // The index goes in front at each level: [1, "x"] read into a list of floats gives: element
      // 1: expected a number, got "x".
      if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
    }
    // Replaced only after each element was read, so a failed list leaves the old one whole.
    v = std::move(out);
    return {};
  }
};

// Fixed-size lists: exactly N elements.
template <class T, size_t N>
struct FieldTraits<std::array<T, N>> {
  static constexpr FieldKind kind = FieldKind::List;
  static constexpr FieldKind elementKind = FieldTraits<T>::kind;
  static nlohmann::json Get(const std::array<T, N>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const T& e : v) a.push_back(FieldTraits<T>::Get(e));
    return a;
  }
  static std::string Set(std::array<T, N>& v, const nlohmann::json& j, const RefResolver& r) {
    if (!j.is_array() || j.size() != N) return "expected an array of " + std::to_string(N) + ", got " + j.dump();
    // Starts as a copy of the current values, while the std::vector version starts from fresh
    // elements.
    std::array<T, N> out = v;
    for (size_t i = 0; i < N; ++i) {
      const std::string err = FieldTraits<T>::Set(out[i], j[i], r);
      if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
    }
    v = std::move(out);
    return {};
  }
};

// True when the traits of T offer a static Object function, which here means GameObject pointers
// and component pointers. A list of references gives false, since the list traits have no Object;
// ask about its element type instead.
template <class T, class = void>
struct IsReference : std::false_type {};
template <class T>
struct IsReference<T, std::void_t<decltype(FieldTraits<T>::Object(std::declval<const T&>()))>> : std::true_type {};

}  // namespace dm
