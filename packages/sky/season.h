#pragma once
// The four seasons and where the sun stands in each: the sun's position
// over the day follows a fixed latitude and a mid-season declination, so
// summer days are long with a high noon sun and winter days short and low.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace dm::sky {

enum class Season { Spring = 0, Summer = 1, Autumn = 2, Winter = 3 };

// "Spring", "Summer", "Autumn", "Winter", in that order.
const std::vector<std::string>& SeasonNames();
const std::string& SeasonName(Season season);
// Exact names; false leaves `out` as it was.
bool ParseSeason(std::string_view name, Season& out);

// Unit vector from the ground towards the sun at `hours` (0..24, local
// solar time: noon at 12) in world axes: y up, north -z, east +x. Below
// the horizon at night (y < 0).
glm::vec3 SunTowards(float hours, Season season);
// Degrees of the sun above the horizon (negative below it).
float SunElevationDegrees(float hours, Season season);
// Hours between sunrise and sunset.
float DayLengthHours(Season season);

}  // namespace dm::sky
