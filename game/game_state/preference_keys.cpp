/*
 * Holds two constant tables of preference keys, one describing each key with its kind and
 * defaults, the other listing what a reset writes, and hands them out as spans over static
 * storage. Defaults are kept as text whatever the kind, and WritePreference turns such a text into
 * the typed call on the store. Catalogue rows whose key contains %d or %s are patterns rather than
 * real keys; the two key builders make the real names by joining strings.
 */
#include "game/game_state/preference_keys.h"

#include <cstdlib>

namespace dm::game {

namespace {
// Short aliases so that each row of the two tables below fits on one line.
constexpr PrefKind T = PrefKind::Text;
constexpr PrefKind I = PrefKind::Int;
constexpr PrefKind F = PrefKind::Float;

// The first nineteen rows are the creation defaults, in creation order.
constexpr PreferenceKey kCatalogue[] = {
    {"SteeringControl", T, "Arrows", true, "Arrows"},
    {"Graphics", T, "Low, Medium, High, Special, Custom", true, "Low"},
    {"Shadows", T, "Off, Low, Medium, High", true, "Off"},
    {"AntiAliasing", T, "Off, 2X, 4X, 8X", true, "Off"},
    {"CameraFar", T, "200m, 350m, 500m", true, "200m"},
    {"Effects", T, "Off, On", true, "Off"},
    {"TextureQuality", T, "Full, Half", true, "Full"},
    {"ControlSide", T, "Left, Right", true, "Left"},
    {"VehicleControl", T, "Arrows, Steering, Tilt", true, "Arrows"},
    {"SfxVolume", F, "mixer level in dB", true, "0"},
    {"MusicVolume", F, "mixer level in dB", true, "-15"},
    {"MasterVolume", F, "mixer level in dB", true, "0"},
    {"PlaylistRandom", T, "Yes, No", true, "Yes"},
    {"IsPlayingPlaylist", T, "Yes, No", true, "Yes"},
    {"IsOneTime", T, "Yes, No", true, "Yes"},
    {"Transparency", F, "alpha of the driving controls, 0 to 1", true, "1"},
    {"TransparencyFirstTime", T, "No, Yes", true, "No"},
    {"IsTruckTutorial", T, "Yes, No", true, "Yes"},
    {"IsMainTurtorial", T, "Yes", true, "Yes"},
    // Written by the parts of the game that own them, not at creation.
    {"Vehicle%dCurrentFuel", F, "fuel left in truck n, 0 to its tank capacity (menu set-up)", false, ""},
    {"Gdpr", T, "ShowRelevant, ShowIrrelevant (ad service)", false, "ShowRelevant"},
    {"CurrentNoti", T, "TruckUpgrade, Settings, Feedback, Done (menu notifications)", false, "TruckUpgrade"},
    {"IsTruckUpgradeDone", T, "No, Yes", false, "No"},
    {"IsSettingDone", T, "No, Yes", false, "No"},
    {"IsFeedbackDone", T, "No, Yes", false, "No"},
    {"PlayDate", T, "a date and time (daily rewards)", false, ""},
    {"Day", I, "daily rewards claimed, 0 upwards", false, "0"},
    {"IsCustomBillboards", T, "No, Yes (billboard)", false, "No"},
    {"WBillboard", I, "width in pixels of the billboard picture", false, ""},
    {"HBillboard", I, "height in pixels of the billboard picture", false, ""},
    {"W", I, "width in pixels of the player's picture", false, ""},
    {"H", I, "height in pixels of the player's picture", false, ""},
    {"IsAd%sClicked", T, "No, Yes (promotion tile)", false, "No"},
};

// Reset differs from creation in TextureQuality, MusicVolume and PlaylistRandom.
constexpr ResetValue kReset[] = {
    {"SteeringControl", T, "Arrows"}, {"Graphics", T, "Low"},     {"Shadows", T, "Off"},
    {"AntiAliasing", T, "Off"},       {"CameraFar", T, "200m"},   {"Effects", T, "Off"},
    {"TextureQuality", T, "Half"},    {"SfxVolume", F, "0"},      {"MusicVolume", F, "0"},
    {"MasterVolume", F, "0"},         {"ControlSide", T, "Left"}, {"VehicleControl", T, "Arrows"},
    {"PlaylistRandom", T, "No"},
};
}  // namespace

// The span views a table with static lifetime, so a caller may keep it for as long as the program
// runs.
std::span<const PreferenceKey> PreferenceCatalogue() { return kCatalogue; }
std::span<const ResetValue> ResetValues() { return kReset; }

// The pattern row in the catalogue is not consulted here, so a change to one spelling must be made
// to the other as well. Truck 3 gives "Vehicle3CurrentFuel".
std::string VehicleFuelKey(int truckIndex) { return "Vehicle" + std::to_string(truckIndex) + "CurrentFuel"; }
std::string AdClickedKey(const std::string& tile) { return "IsAd" + tile + "Clicked"; }

void WritePreference(const char* key, PrefKind kind, const char* value) {
  // A kind without a case here writes nothing and reports nothing.
  switch (kind) {
    case PrefKind::Text:
      Prefs::SetString(key, value);
      break;
    case PrefKind::Int:
      // Parsing stops at the first character that is not part of a decimal number, and text with
      // no leading number gives 0.
      Prefs::SetInt(key, static_cast<int32_t>(std::strtol(value, nullptr, 10)));
      break;
    case PrefKind::Float:
      // strtof expects the decimal point of the current C locale. The numeric defaults in both
      // tables are whole numbers, so "-15" becomes -15.0 in every locale.
      Prefs::SetFloat(key, std::strtof(value, nullptr));
      break;
  }
}

}  // namespace dm::game
