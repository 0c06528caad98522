/*
 * Builds an air temperature from a per-season cosine over 24 hours, then applies offsets for rain
 * and wind and a pull towards frost for snow. TemperatureReadout turns that float into cached
 * text, rebuilt only when the shown number changes.
 */
#include "packages/sky/temperature.h"

#include <algorithm>
#include <cmath>

namespace dm::sky {

namespace {
struct Climate {
  float mean, swing;  // °C, and half the day-night difference
};
Climate ClimateOf(Season season) {
  switch (season) {
    case Season::Spring:
      return {11.0f, 5.0f};
    case Season::Summer:
      return {22.0f, 6.0f};
    case Season::Autumn:
      return {10.0f, 4.0f};
    case Season::Winter:
      return {-2.0f, 3.0f};
  }
  return {10.0f, 4.0f};
}
constexpr float kWarmestHour = 15.0f;
constexpr float kHysteresis = 0.75f;  // °C away from the shown value before it changes
}  // namespace

float TemperatureCelsius(Season season, float hours, const WeatherState& weather) {
  const Climate c = ClimateOf(season);
  const float cover = std::clamp(weather.cloudCover, 0.0f, 1.0f);
  // The cosine peaks at 15:00 and bottoms out twelve hours later, at 03:00; full cloud halves the
  // swing.
  const float phase = (hours - kWarmestHour) / 24.0f * 6.2831853f;
  float t = c.mean + c.swing * (1.0f - 0.5f * cover) * std::cos(phase);
  t -= 4.0f * std::clamp(weather.rain, 0.0f, 1.0f);
  t -= 1.5f * std::clamp(weather.windSpeed / 15.0f, 0.0f, 1.0f);
  // Falling snow means freezing air, whatever the season says.
  const float snow = std::clamp(weather.snow, 0.0f, 1.0f);
  // Reaches 1 at snow 0.2, so light snowfall eases the temperature down instead of jumping. At
  // snow 0.35 a 25.4 °C afternoon becomes min(23.4, -2.4) = -2.4 °C.
  const float snowing = std::clamp(snow / 0.2f, 0.0f, 1.0f);
  const float frozen = std::min(t - 2.0f, -1.0f - 4.0f * snow);
  return t + (frozen - t) * snowing;
}

std::string FormatTemperature(int celsius) { return std::to_string(celsius) + "\u00B0C"; }

bool TemperatureReadout::Update(float celsius) {
  // With 18 shown, 18.6 leaves it alone and 18.75 gives 19.
  if (valid_ && std::fabs(celsius - static_cast<float>(shown_)) < kHysteresis) return false;
  const int rounded = static_cast<int>(std::lround(celsius));
  if (valid_ && rounded == shown_) return false;
  valid_ = true;
  shown_ = rounded;
  text_ = FormatTemperature(rounded);
  return true;
}

}  // namespace dm::sky
