#pragma once
// Every preference key the game reads or writes, with its kind, its values
// and where its default comes from: one table, used by the game-state
// service (creation defaults, reset), the tests and the debug tools.
#include <span>
#include <string>

#include "engine/prefs/prefs.h"

namespace dm::game {

struct PreferenceKey {
  const char* key;  // exact, case-sensitive; "%d" / "%s" mark built keys
  PrefKind kind;
  const char* values;       // the values it holds, for people reading the table
  bool creationDefault;     // written at the service's creation when it holds no value
  const char* defaultText;  // text default, or the number as text for numeric keys
};

// The whole catalogue, in the order of creation for the creation defaults.
std::span<const PreferenceKey> PreferenceCatalogue();

// What ResetSettings writes, in its order.
struct ResetValue {
  const char* key;
  PrefKind kind;
  const char* value;
};
std::span<const ResetValue> ResetValues();

// Built keys.
std::string VehicleFuelKey(int truckIndex);         // "Vehicle" + n + "CurrentFuel"
std::string AdClickedKey(const std::string& tile);  // "IsAd" + tile + "Clicked"

// Writes `value` (given as text) into the store with the key's kind.
void WritePreference(const char* key, PrefKind kind, const char* value);

}  // namespace dm::game
