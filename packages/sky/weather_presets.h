#pragma once
// The weather presets of the sky: what each one looks like, as tuning data
// read from assets/sky/weather.json over built-in defaults. The list of
// presets is fixed (the menu and the drive refer to them by index and by
// name); the file only tunes their values.
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace dm::sky {

// One weather, or a blend of two while the weather changes.
struct WeatherState {
  float cloudCover = 0.0f;                 // 0..1, share of the sky under cloud
  float fogDensity = 0.0015f;              // 1/m, exponential fog
  glm::vec3 fogColor{0.72f, 0.8f, 0.88f};  // linear RGB 0..1, at full daylight
  float rain = 0.0f;                       // 0..1, intensity of the rainfall
  float snow = 0.0f;                       // 0..1, intensity of the snowfall
  float lightning = 0.0f;                  // 0 or 1 for a preset; in between while blending
  float sunDimming = 0.0f;                 // 0..1, share of direct sunlight taken away
  float windSpeed = 0.0f;                  // m/s
  float windDirection = 0.0f;              // degrees clockwise from north, the way the wind blows to
};

struct WeatherPreset {
  std::string name;
  WeatherState state;
};

inline constexpr int kWeatherPresetCount = 11;

// The preset names, in menu order.
const std::vector<std::string>& WeatherPresetNames();
// Index of a preset name (exact match), or -1.
int FindWeatherPreset(std::string_view name);

// The built-in values (the same as the shipped weather.json).
std::vector<WeatherPreset> DefaultWeatherPresets();

// Reads the presets from `path` over the defaults. Every problem is one
// entry in `errors`, naming the file and the field; the field concerned
// keeps its default (out-of-range numbers are clamped into range), so the
// result is always a complete, usable list.
std::vector<WeatherPreset> LoadWeatherPresets(const std::string& path, std::vector<std::string>& errors);

// a + (b - a) * t for every value (wind direction the short way round).
WeatherState Blend(const WeatherState& a, const WeatherState& b, float t);

}  // namespace dm::sky
