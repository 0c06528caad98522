#pragma once
// The air temperature the game shows: a season's mean and daily swing
// (coolest before dawn, warmest mid-afternoon), damped by cloud, lowered by
// rain, and below freezing whenever snow falls.
#include <string>

#include "packages/sky/season.h"
#include "packages/sky/weather_presets.h"

namespace dm::sky {

float TemperatureCelsius(Season season, float hours, const WeatherState& weather);

// "18°C", "-3°C" (never "-0°C").
std::string FormatTemperature(int celsius);

// What the display shows: a whole number of degrees that changes only when
// the temperature has moved clearly away from it, so a value near a
// rounding boundary does not flicker between two numbers.
class TemperatureReadout {
 public:
  // Returns true when the shown value changed.
  bool Update(float celsius);
  int Shown() const { return shown_; }
  const std::string& Text() const { return text_; }

 private:
  bool valid_ = false;
  int shown_ = 0;
  std::string text_;
};

}  // namespace dm::sky
