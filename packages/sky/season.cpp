#include "packages/sky/season.h"

#include <algorithm>
#include <cmath>

namespace dm::sky {

namespace {
constexpr float kLatitude = glm::radians(47.0f);  // the game's hill country
// The sun's declination in the middle of each season (mid April, July,
// October, January), so spring and autumn differ a little too.
float Declination(Season season) {
  switch (season) {
    case Season::Spring:
      return glm::radians(9.0f);
    case Season::Summer:
      return glm::radians(21.0f);
    case Season::Autumn:
      return glm::radians(-7.0f);
    case Season::Winter:
      return glm::radians(-20.0f);
  }
  return 0.0f;
}
}  // namespace

const std::vector<std::string>& SeasonNames() {
  static const std::vector<std::string> names = {"Spring", "Summer", "Autumn", "Winter"};
  return names;
}

const std::string& SeasonName(Season season) { return SeasonNames()[static_cast<size_t>(season)]; }

bool ParseSeason(std::string_view name, Season& out) {
  const auto& names = SeasonNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) {
      out = static_cast<Season>(i);
      return true;
    }
  return false;
}

glm::vec3 SunTowards(float hours, Season season) {
  const float hourAngle = glm::radians((hours - 12.0f) * 15.0f);
  const float dec = Declination(season);
  // East, north and up components of the direction to the sun.
  const float east = -std::cos(dec) * std::sin(hourAngle);
  const float north = std::cos(kLatitude) * std::sin(dec) - std::sin(kLatitude) * std::cos(dec) * std::cos(hourAngle);
  const float up = std::sin(kLatitude) * std::sin(dec) + std::cos(kLatitude) * std::cos(dec) * std::cos(hourAngle);
  return glm::normalize(glm::vec3(east, up, -north));
}

float SunElevationDegrees(float hours, Season season) {
  return glm::degrees(std::asin(std::clamp(SunTowards(hours, season).y, -1.0f, 1.0f)));
}

float DayLengthHours(Season season) {
  const float cosH = std::clamp(-std::tan(kLatitude) * std::tan(Declination(season)), -1.0f, 1.0f);
  return 2.0f * glm::degrees(std::acos(cosH)) / 15.0f;
}

}  // namespace dm::sky
