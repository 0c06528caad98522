/*
 * Holds a fixed table of weather presets, overlays values from a JSON file on it and blends two
 * weather states. Loading starts from a full copy of the defaults, finds each JSON entry's slot by
 * name, and lets ReadPreset overwrite just the fields that pass its type checks. Problems are
 * collected as text and loading carries on where it can, so the returned list keeps its length and
 * order whatever the file contains. The name list and the default list are separate tables joined
 * by index alone, so they have to stay in the same order.
 */
#include "packages/sky/weather_presets.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace dm::sky {

namespace {

// The braces fill WeatherState by position, so the arguments are passed on in the order its
// members are declared. Reordering those members would silently put values in the wrong fields,
// since most of them are floats.
WeatherPreset Make(const char* name, float cover, float fog, glm::vec3 fogColor, float rain, float snow, bool lightning,
                   float dimming, float wind, float windDirection) {
  WeatherPreset p;
  p.name = name;
  p.state = {cover, fog, fogColor, rain, snow, lightning ? 1.0f : 0.0f, dimming, wind, windDirection};
  return p;
}

// One numeric field: its range, and where it lives in a WeatherState.
struct NumberField {
  const char* name;
  float min, max;
  float WeatherState::*member;
};
// Drives both the lookup by JSON key and the clamping, so a new plain number needs just a row
// here, plus its name in the unknown-field message. fogColor and lightning are not in the table
// because their JSON types differ, an array and a boolean; ReadPreset has a branch for each.
constexpr NumberField kNumbers[] = {
    {"cloudCover", 0.0f, 1.0f, &WeatherState::cloudCover},
    {"fogDensity", 0.0f, 0.2f, &WeatherState::fogDensity},
    {"rain", 0.0f, 1.0f, &WeatherState::rain},
    {"snow", 0.0f, 1.0f, &WeatherState::snow},
    {"sunDimming", 0.0f, 1.0f, &WeatherState::sunDimming},
    {"windSpeed", 0.0f, 40.0f, &WeatherState::windSpeed},
    {"windDirection", 0.0f, 360.0f, &WeatherState::windDirection},
};

std::string Num(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Reads one preset's fields over `state`; problems go to `errors`.
void ReadPreset(const nlohmann::json& j, const std::string& where, WeatherState& state,
                std::vector<std::string>& errors) {
  // Walks the keys the file has, not the fields of the state, so a field the file leaves out keeps
  // the value already in `state`.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string field = where + "." + it.key();
    const nlohmann::json& v = it.value();
    const NumberField* number = nullptr;
    for (const NumberField& n : kNumbers)
      if (it.key() == n.name) number = &n;
    if (number) {
      if (!v.is_number()) {
        errors.push_back(field + ": expected a number " + Num(number->min) + ".." + Num(number->max) + ", got " +
                         v.dump() + "; keeping " + Num(state.*number->member));
        continue;
      }
      const float raw = v.get<float>();
      const float clamped = std::clamp(raw, number->min, number->max);
      // An out-of-range number is reported but still used at the nearest limit: a windSpeed of 55
      // is stored as 40. A value of the wrong type, by contrast, is skipped above and changes
      // nothing.
      if (clamped != raw)
        errors.push_back(field + ": " + Num(raw) + " is outside " + Num(number->min) + ".." + Num(number->max) +
                         "; using " + Num(clamped));
      state.*number->member = clamped;
    } else if (it.key() == "fogColor") {
      bool ok = v.is_array() && v.size() == 3;
      // `ok` is tested before each element is read, so v[i] is reached only once v is known to be
      // an array of three.
      for (size_t i = 0; ok && i < 3; ++i) ok = v[i].is_number();
      if (!ok) {
        errors.push_back(field + ": expected [r, g, b] with numbers 0..1, got " + v.dump() + "; keeping the default");
        continue;
      }
      // All three elements are known to be numbers by now, so the colour is never left half
      // replaced. Each channel outside 0..1 adds its own entry to `errors`.
      for (int i = 0; i < 3; ++i) {
        const float raw = v[static_cast<size_t>(i)].get<float>();
        state.fogColor[i] = std::clamp(raw, 0.0f, 1.0f);
        if (state.fogColor[i] != raw) errors.push_back(field + ": " + Num(raw) + " is outside 0..1; clamped");
      }
    } else if (it.key() == "lightning") {
      if (!v.is_boolean()) {
        errors.push_back(field + ": expected true or false, got " + v.dump() + "; keeping the default");
        continue;
      }
      // Stored as a float because Blend mixes it like the other values.
      state.lightning = v.get<bool>() ? 1.0f : 0.0f;
    } else {
      errors.push_back(field +
                       ": unknown field (fields: cloudCover, fogDensity, fogColor, rain, snow, lightning, "
                       "sunDimming, windSpeed, windDirection)");
    }
  }
}

}  // namespace

const std::vector<std::string>& WeatherPresetNames() {
  static const std::vector<std::string> names = {"Clear Sky",  "Cloudy 1",   "Cloudy 2",   "Cloudy 3",
                                                 "Cloudy 4",   "Foggy 1",    "Heavy Rain", "Light Rain",
                                                 "Heavy Snow", "Light Snow", "Storm"};
  return names;
}

// The result also indexes the list from DefaultWeatherPresets, which is how LoadWeatherPresets
// uses it.
int FindWeatherPreset(std::string_view name) {
  const auto& names = WeatherPresetNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

// Rows must follow the order of WeatherPresetNames; otherwise the settings for one name in the
// file would be written into another preset.
std::vector<WeatherPreset> DefaultWeatherPresets() {
  //            name          cover  fog     fog colour                rain  snow  bolt   dim   wind dir
  return {
      Make("Clear Sky", 0.05f, 0.0015f, {0.72f, 0.8f, 0.88f}, 0.0f, 0.0f, false, 0.0f, 2.0f, 60.0f),
      Make("Cloudy 1", 0.3f, 0.002f, {0.74f, 0.79f, 0.85f}, 0.0f, 0.0f, false, 0.1f, 3.0f, 75.0f),
      Make("Cloudy 2", 0.55f, 0.0028f, {0.72f, 0.76f, 0.8f}, 0.0f, 0.0f, false, 0.3f, 4.0f, 90.0f),
      Make("Cloudy 3", 0.75f, 0.0035f, {0.68f, 0.71f, 0.74f}, 0.0f, 0.0f, false, 0.5f, 5.0f, 100.0f),
      Make("Cloudy 4", 0.95f, 0.0045f, {0.62f, 0.64f, 0.67f}, 0.0f, 0.0f, false, 0.7f, 6.0f, 110.0f),
      Make("Foggy 1", 0.8f, 0.03f, {0.78f, 0.8f, 0.82f}, 0.0f, 0.0f, false, 0.6f, 0.5f, 45.0f),
      Make("Heavy Rain", 1.0f, 0.012f, {0.5f, 0.53f, 0.57f}, 0.9f, 0.0f, false, 0.8f, 8.0f, 120.0f),
      Make("Light Rain", 0.85f, 0.006f, {0.6f, 0.63f, 0.67f}, 0.35f, 0.0f, false, 0.6f, 4.0f, 110.0f),
      Make("Heavy Snow", 1.0f, 0.018f, {0.82f, 0.84f, 0.88f}, 0.0f, 0.9f, false, 0.75f, 6.0f, 30.0f),
      Make("Light Snow", 0.8f, 0.007f, {0.8f, 0.83f, 0.87f}, 0.0f, 0.35f, false, 0.55f, 2.0f, 20.0f),
      Make("Storm", 1.0f, 0.01f, {0.38f, 0.4f, 0.45f}, 1.0f, 0.0f, true, 0.9f, 14.0f, 135.0f),
  };
}

std::vector<WeatherPreset> LoadWeatherPresets(const std::string& path, std::vector<std::string>& errors) {
  std::vector<WeatherPreset> presets = DefaultWeatherPresets();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ": cannot open the file; using the built-in weather");
    return presets;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc;
  try {
    // Exceptions stay switched on so that the parser's message can go into `errors`; comments in
    // the file are accepted.
    doc = nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    errors.push_back(path + ": " + e.what() + "; using the built-in weather");
    return presets;
  }
  // The order of the tests matters: `contains` comes before doc["presets"] because operator[] on a
  // non-const json object inserts a null entry for a missing key.
  if (!doc.is_object() || !doc.contains("presets") || !doc["presets"].is_object()) {
    errors.push_back(path + ": presets: expected { \"presets\": { \"Clear Sky\": { ... }, ... } }");
    return presets;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "presets") errors.push_back(path + ": " + it.key() + ": unknown field (fields: presets)");
  const nlohmann::json& list = doc["presets"];
  for (auto it = list.begin(); it != list.end(); ++it) {
    const std::string where = path + ": presets.\"" + it.key() + "\"";
    const int index = FindWeatherPreset(it.key());
    if (index < 0) {
      errors.push_back(where + ": no such weather preset");
      continue;
    }
    if (!it.value().is_object()) {
      errors.push_back(where + ": expected an object of fields, got " + it.value().dump());
      continue;
    }
    // The slot already holds its defaults, so a preset may list just the fields it wants to
    // change.
    ReadPreset(it.value(), where, presets[static_cast<size_t>(index)].state, errors);
  }
  return presets;
}

// `t` is not clamped here; values outside 0..1 extrapolate.
WeatherState Blend(const WeatherState& a, const WeatherState& b, float t) {
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  WeatherState s;
  s.cloudCover = mix(a.cloudCover, b.cloudCover);
  s.fogDensity = mix(a.fogDensity, b.fogDensity);
  s.fogColor = a.fogColor + (b.fogColor - a.fogColor) * t;
  s.rain = mix(a.rain, b.rain);
  s.snow = mix(a.snow, b.snow);
  s.lightning = mix(a.lightning, b.lightning);
  s.sunDimming = mix(a.sunDimming, b.sunDimming);
  s.windSpeed = mix(a.windSpeed, b.windSpeed);
  // Wraps the difference into -180..180 degrees; the added 540 keeps fmod's argument positive for
  // directions within 0..360. From 350 to 10: -340 + 540 = 200, less 180 gives a turn of +20, so
  // halfway the wind points to 0 and not to 180. Exactly opposite directions give -180 and turn
  // anticlockwise.
  float turn = std::fmod(b.windDirection - a.windDirection + 540.0f, 360.0f) - 180.0f;
  // The extra 360 keeps the sum from going negative before fmod, which would otherwise return a
  // negative angle.
  s.windDirection = std::fmod(a.windDirection + turn * t + 360.0f, 360.0f);
  return s;
}

}  // namespace dm::sky
