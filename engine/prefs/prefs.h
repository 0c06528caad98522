#pragma once
// The preference store: keys with text, 32-bit integer or 32-bit float
// values, kept in a file in the persistent data folder. A missing key (or a
// key of another kind) reads as "", 0 or 0.0. Changes are written to disk
// atomically at the end of the frame in which they happened, and at quit.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace dm {

enum class PrefKind { Text, Int, Float };
const char* PrefKindName(PrefKind kind);

using PrefValue = std::variant<std::string, int32_t, float>;

class PrefStore {
 public:
  // Reads the file. A missing file is an empty store. A file that cannot be
  // read is logged, kept beside as FILE.corrupt, and the store starts empty.
  void Open(const std::string& path);
  const std::string& path() const { return path_; }

  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  bool KindOf(const std::string& key, PrefKind& kind) const;
  const std::map<std::string, PrefValue>& values() const { return values_; }

  // Writes the file when anything changed since the last write.
  bool Save();
  bool dirty() const { return dirty_; }

  // Called after every write of a value (the trace listens here).
  void SetObserver(std::function<void(const std::string& key, const PrefValue& value)> observer) {
    observer_ = std::move(observer);
  }

  // The store the game uses (the App opens it in the data folder).
  static PrefStore& Global();

 private:
  void Put(const std::string& key, PrefValue value);
  std::string path_;
  std::map<std::string, PrefValue> values_;
  bool dirty_ = false;
  std::function<void(const std::string&, const PrefValue&)> observer_;
};

// The game's access to the global store.
class Prefs {
 public:
  static void SetString(const std::string& key, const std::string& value) { PrefStore::Global().SetString(key, value); }
  static void SetInt(const std::string& key, int32_t value) { PrefStore::Global().SetInt(key, value); }
  static void SetFloat(const std::string& key, float value) { PrefStore::Global().SetFloat(key, value); }
  static std::string GetString(const std::string& key, const std::string& fallback = "") {
    return PrefStore::Global().GetString(key, fallback);
  }
  static int32_t GetInt(const std::string& key, int32_t fallback = 0) {
    return PrefStore::Global().GetInt(key, fallback);
  }
  static float GetFloat(const std::string& key, float fallback = 0.0f) {
    return PrefStore::Global().GetFloat(key, fallback);
  }
  static bool HasKey(const std::string& key) { return PrefStore::Global().HasKey(key); }
  static void Save() { PrefStore::Global().Save(); }
};

// Text form of a value as the tools print it: text as is, numbers in the
// shortest form that reads back to the same value.
std::string PrefValueText(const PrefValue& value);

}  // namespace dm
