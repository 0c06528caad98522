/*
 * Keeps typed settings in memory and moves them to and from a JSON file. Open replaces the whole
 * store with what Parse reads, or with nothing if the file is absent or bad. The setters all go
 * through Put, which marks the store dirty on a real change and tells the observer; Save writes
 * only while that mark is set and clears it after a successful write. The getters never convert
 * between kinds: a value of another kind gives the fallback.
 */
#include "engine/prefs/prefs.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/files/files.h"

namespace dm {

const char* PrefKindName(PrefKind kind) {
  switch (kind) {
    case PrefKind::Text:
      return "text";
    case PrefKind::Int:
      return "int";
    case PrefKind::Float:
      return "float";
  }
  return "?";
}

std::string PrefValueText(const PrefValue& value) {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  // to_chars without a precision gives the shortest text that reads back to the same float, such
  // as 0.1 for 0.1f. It adds no terminating zero, so the string is built from the end pointer.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, std::get<float>(value));
  return std::string(buf, r.ptr);
}

PrefStore& PrefStore::Global() {
  static PrefStore store;
  return store;
}

namespace {
// The file: {"format": 1, "values": {"KEY": {"text": "V"} | {"int": N} | {"float": X}}}.
bool Parse(const std::string& text, std::map<std::string, PrefValue>& out, std::string& why) {
  // The false argument turns exceptions off; a syntax error gives a discarded value instead.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    why = "not valid JSON";
    return false;
  }
  if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
    why = "no \"values\" object";
    return false;
  }
  for (auto it = doc["values"].begin(); it != doc["values"].end(); ++it) {
    const nlohmann::json& v = it.value();
    if (!v.is_object() || v.size() != 1) {
      why = "key \"" + it.key() + "\": expected {\"text\"|\"int\"|\"float\": value}";
      return false;
    }
    if (v.contains("text") && v["text"].is_string()) {
      out[it.key()] = v["text"].get<std::string>();
    } else if (v.contains("int") && v["int"].is_number_integer()) {
      // Read as 64 bits so that 3000000000 is seen to exceed INT32_MAX instead of being cut to
      // fit.
      const int64_t n = v["int"].get<int64_t>();
      if (n < INT32_MIN || n > INT32_MAX) {
        why = "key \"" + it.key() + "\": integer out of range";
        return false;
      }
      out[it.key()] = static_cast<int32_t>(n);
    } else if (v.contains("float") && v["float"].is_number()) {
      // A whole number such as 1 is accepted here too, and becomes 1.0f.
      out[it.key()] = v["float"].get<float>();
    } else {
      why = "key \"" + it.key() + "\": expected {\"text\"|\"int\"|\"float\": value}";
      return false;
    }
  }
  return true;
}
}  // namespace

void PrefStore::Open(const std::string& path) {
  path_ = path;
  values_.clear();
  dirty_ = false;
  if (!Files::Exists(path)) return;
  std::string text, error, why;
  // Parsed into a separate map, so values_ stays empty when a file turns out bad halfway through.
  std::map<std::string, PrefValue> read;
  if (Files::ReadText(path, text, error) && Parse(text, read, why)) {
    values_ = std::move(read);
    return;
  }
  // Parse did not run if the read failed, so why is empty and the file error is the reason to log.
  if (why.empty()) why = error;
  const std::string kept = path + ".corrupt";
  // Moving the file aside keeps the next Save from overwriting the player's old data.
  std::rename(path.c_str(), kept.c_str());
  Log::Error("Preferences file \"" + path + "\" cannot be read (" + why + "); it is kept as \"" + kept +
             "\" and the game starts with default settings");
}

void PrefStore::Put(const std::string& key, PrefValue value) {
  auto it = values_.find(key);
  // Writing an equal value leaves dirty_ alone and saves a disk write. The variant comparison
  // includes the kind, so int 1 replaced by float 1.0 counts as a change.
  if (it == values_.end() || it->second != value) {
    values_[key] = value;
    dirty_ = true;
  }
  // Runs for unchanged values too, after the store is updated, so the observer sees every write.
  if (observer_) observer_(key, value);
}

void PrefStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }
void PrefStore::SetInt(const std::string& key, int32_t value) { Put(key, value); }
void PrefStore::SetFloat(const std::string& key, float value) { Put(key, value); }

std::string PrefStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* s = std::get_if<std::string>(&it->second);
  return s ? *s : fallback;
}

int32_t PrefStore::GetInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : fallback;
}

float PrefStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

bool PrefStore::KindOf(const std::string& key, PrefKind& kind) const {
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  // Relies on PrefKind listing its kinds in the same order as the alternatives of PrefValue;
  // reorder both together.
  kind = static_cast<PrefKind>(it->second.index());
  return true;
}

bool PrefStore::Save() {
  // With no path, as before Open, there is nowhere to write, and this counts as success.
  if (!dirty_ || path_.empty()) return true;
  nlohmann::json values = nlohmann::json::object();
  for (auto& [key, v] : values_) {
    if (auto* s = std::get_if<std::string>(&v))
      values[key] = {{"text", *s}};
    else if (auto* i = std::get_if<int32_t>(&v))
      values[key] = {{"int", *i}};
    else
      values[key] = {{"float", std::get<float>(v)}};
  }
  const nlohmann::json doc = {{"format", 1}, {"values", values}};
  std::string error;
  if (!Files::WriteAtomic(path_, doc.dump(1) + "\n", error)) {
    Log::Error("Preferences not saved: " + error);
    // dirty_ stays set here, so the next Save tries again.
    return false;
  }
  dirty_ = false;
  return true;
}

}  // namespace dm
