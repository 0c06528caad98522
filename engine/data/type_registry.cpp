/*
 * Holds the table of component types and carries out what it describes: finding fields and
 * handlers by name, reading handler arguments and calling handlers. Scene bindings are checked
 * against the table while loading, which leaves a handler list with direct pointers to call later.
 * Parsing functions return an empty text for success and a message for failure. Exceptions thrown
 * by handlers are logged at the call, so the remaining handlers still run.
 */
#include "engine/data/type_registry.h"

#include <charconv>
#include <exception>

#include "engine/core/handler_lookup.h"
#include "engine/core/log.h"
#include "engine/data/handler_list.h"

namespace dm {

// The words are chosen to follow "expected", as in "expected an integer, got true".
const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Text:
      return "a text";
    case ArgKind::Int:
      return "an integer";
    case ArgKind::Float:
      return "a number";
    case ArgKind::Bool:
      return "true or false";
    case ArgKind::Object:
      return "an object path";
  }
  return "?";
}

std::string ParseArg(ArgKind kind, const nlohmann::json& v, const RefResolver& resolver, HandlerArg& out) {
  // Reset first, so members that don't belong to this kind hold their defaults even if `out` was
  // used before.
  out = HandlerArg{};
  out.kind = kind;
  const std::string bad = std::string("expected ") + ArgKindName(kind) + ", got " + v.dump();
  switch (kind) {
    case ArgKind::None:
      return v.is_null() ? std::string{} : "the handler takes no argument, got " + v.dump();
    case ArgKind::Text:
      if (!v.is_string()) return bad;
      out.text = v.get<std::string>();
      return {};
    case ArgKind::Int:
      // Strict about the JSON type: 3.0 is refused here, while the Float case takes both 3 and
      // 3.0.
      if (!v.is_number_integer()) return bad;
      out.integer = v.get<int>();
      return {};
    case ArgKind::Float:
      if (!v.is_number()) return bad;
      out.number = v.get<float>();
      return {};
    case ArgKind::Bool:
      if (!v.is_boolean()) return bad;
      out.flag = v.get<bool>();
      return {};
    case ArgKind::Object:
      // Null is a valid object argument and hands the handler a null pointer; a path that finds
      // nothing is an error instead.
      if (v.is_null()) return {};
      if (!v.is_string()) return bad;
      out.object = resolver.Resolve(v.get<std::string>());
      return out.object ? std::string{} : "no object at \"" + v.get<std::string>() + "\"";
  }
  return bad;
}

// Converts script text to JSON and leaves the type check to ParseArg, so scripts and scene files
// follow the same rules.
std::string ParseArgText(ArgKind kind, const std::string& text, const RefResolver& resolver, HandlerArg& out) {
  switch (kind) {
    case ArgKind::None:
      if (!text.empty()) return "the handler takes no argument, got \"" + text + "\"";
      out = HandlerArg{};
      return {};
    case ArgKind::Text: {
      // A quoted text keeps its spaces; a bare word is taken as it is.
      std::string t = text;
      // The length check keeps a lone quote mark, which is both first and last character, from
      // being cut.
      if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
      return ParseArg(kind, nlohmann::json(t), resolver, out);
    }
    case ArgKind::Object:
      // Empty text becomes JSON null, which ParseArg accepts as no object.
      return ParseArg(kind, text.empty() ? nlohmann::json() : nlohmann::json(text), resolver, out);
    default: {
      // The last argument turns exceptions off, so bad text gives a discarded value. "2.5" parses
      // here but is still refused by ParseArg when an integer is wanted.
      nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
      if (v.is_discarded()) return std::string("expected ") + ArgKindName(kind) + ", got \"" + text + "\"";
      return ParseArg(kind, v, resolver, out);
    }
  }
}

// Returns the first match, or null. The pointer leads into the vector, so adding fields afterwards
// may invalidate it.
const FieldInfo* TypeInfo::Field(std::string_view field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const HandlerInfo* TypeInfo::Handler(std::string_view handler) const {
  for (const HandlerInfo& h : handlers)
    if (h.name == handler) return &h;
  return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  // Installed once, on first use of the registry. The finder calls Instance again only when a
  // lookup happens, after this initialisation has finished.
  static const bool finderInstalled = [] {
    SetHandlerFinder([](Component& c, const std::string& name) -> std::function<void()> {
      const TypeInfo* type = TypeRegistry::Instance().Find(c.TypeName());
      const HandlerInfo* h = type ? type->Handler(name) : nullptr;
      // The returned function has no parameters, so a handler that needs an argument counts as not
      // found.
      if (!h || h->arg != ArgKind::None) return {};
      // Keeps the component by reference and the handler by pointer; both must still exist when
      // the function is called.
      return [h, &c] { InvokeHandler(*h, &c, HandlerArg{}); };
    });
    return true;
  }();
  (void)finderInstalled;
  return registry;
}

TypeInfo& TypeRegistry::Begin(std::string name) {
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  // Taken before `info` is moved into the map. The object stays at the same heap address, so the
  // reference remains good for the builder; replacing a type frees its old entry and ends pointers
  // into it.
  TypeInfo& ref = *info;
  types_[std::move(name)] = std::move(info);  // registering again replaces the type
  return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

// The map is ordered, so types come out sorted by name.
std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& [name, info] : types_) out.push_back(info.get());
  return out;
}

void InvokeHandler(const HandlerInfo& handler, Component* target, const HandlerArg& arg) {
  try {
    handler.call(target, arg);
  } catch (const std::exception& e) {
    Log::Error("Handler " + handler.name + " failed: " + e.what());
  }
}

// ---- handler lists ----

void HandlerList::Invoke() const {
  for (const HandlerBinding& b : bindings_) {
    if (!b.handler) continue;
    // Class-wide handlers run without a target; the others are skipped once their component is
    // gone.
    if (!b.handler->isStatic && (!b.target || b.target->IsDestroyed())) continue;
    InvokeHandler(*b.handler, b.target, b.arg);
  }
  for (const auto& l : listeners_) {
    // Caught per listener, so one that throws doesn't stop those after it.
    try {
      l();
    } catch (const std::exception& e) {
      Log::Error(std::string("A listener failed: ") + e.what());
    }
  }
}

nlohmann::json FieldTraits<HandlerList>::Get(const HandlerList& v) {
  nlohmann::json a = nlohmann::json::array();
  for (const HandlerBinding& b : v.bindings()) {
    nlohmann::json e = {{"target", b.targetPath}, {"type", b.typeName}, {"handler", b.handler ? b.handler->name : ""}};
    a.push_back(std::move(e));
  }
  return a;
}

// Works on a separate list and assigns it only at the end, so an error in binding 2 leaves `v` as
// it was. Success replaces the whole list, including listeners added by code.
std::string FieldTraits<HandlerList>::Set(HandlerList& v, const nlohmann::json& j, const RefResolver& r) {
  if (!j.is_array()) return "expected an array of handler bindings, got " + j.dump();
  HandlerList out;
  for (size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& e = j[i];
    const std::string at = "binding " + std::to_string(i) + ": ";
    if (!e.is_object() || !e.contains("type") || !e.contains("handler") || !e["type"].is_string() ||
        !e["handler"].is_string())
      return at + "expected {\"target\", \"type\", \"handler\", \"arg\"}, got " + e.dump();
    HandlerBinding b;
    b.typeName = e["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().Find(b.typeName);
    if (!type) return at + "unknown type \"" + b.typeName + "\"";
    b.handler = type->Handler(e["handler"].get<std::string>());
    if (!b.handler) return at + "type " + b.typeName + " has no handler \"" + e["handler"].get<std::string>() + "\"";
    if (!b.handler->isStatic) {
      if (!e.contains("target") || !e["target"].is_string()) return at + "\"target\" must name an object";
      b.targetPath = e["target"].get<std::string>();
      GameObject* go = r.Resolve(b.targetPath);
      if (!go) return at + "no object at \"" + b.targetPath + "\"";
      b.target = go->GetComponent(b.typeName);
      if (!b.target) return at + "the object at \"" + b.targetPath + "\" has no " + b.typeName;
    }
    // A missing "arg" is passed as null, which suits handlers with no argument or an object
    // argument; the other kinds report an error.
    std::string err = ParseArg(b.handler->arg, e.contains("arg") ? e["arg"] : nlohmann::json(), r, b.arg);
    if (!err.empty()) return at + "argument of " + b.handler->name + ": " + err;
    out.Add(std::move(b));
  }
  v = std::move(out);
  return {};
}

}  // namespace dm
