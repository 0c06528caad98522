// The look of the sky and the temperature as pure functions of the hour,
// the season and the weather.
#include "packages/sky/sky_look.h"

#include <gtest/gtest.h>

#include <regex>

#include "packages/sky/season.h"
#include "packages/sky/temperature.h"

namespace dm::sky {
namespace {

// Checks the sky's colours and light, the seasons and the temperature by calling plain functions,
// with no engine or scene. Most checks compare two results, such as noon with night or clear with
// overcast, and ask for a ratio or margin instead of exact values, so the palette can be tuned
// without breaking them. Colours are compared by a weighted brightness in which green counts most
// and blue least. The temperature readout is the exception that keeps state: what it shows can
// depend on its earlier updates.
float Luma(const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The list is built on first use and kept for the whole run, so the returned reference stays
// valid. The name must be a known preset, because the index found is used as it is.
const WeatherState& Preset(const char* name) {
  static const auto presets = DefaultWeatherPresets();
  return presets[static_cast<size_t>(FindWeatherPreset(name))].state;
}

// Carries the season as the test parameter; each TEST_P below runs once for each season listed in
// the instantiation.
class EachSeason : public ::testing::TestWithParam<Season> {};

TEST_P(EachSeason, NightIsDarkBlueWithADimMoonAndNoonIsBright) {
  const WeatherState& clear = Preset("Clear Sky");
  const SkyLook noon = ComputeSkyLook(12.0f, GetParam(), clear);
  const SkyLook night = ComputeSkyLook(0.0f, GetParam(), clear);
  EXPECT_FALSE(noon.moonlight);
  EXPECT_TRUE(night.moonlight);
  EXPECT_GT(noon.lightIntensity, 0.7f);
  EXPECT_GT(night.lightIntensity, 0.02f);  // the moon still lights the road
  EXPECT_LT(night.lightIntensity, 0.25f * noon.lightIntensity);
  EXPECT_LT(Luma(night.ambient), 0.3f * Luma(noon.ambient));
  EXPECT_LT(Luma(night.zenith), 0.2f * Luma(noon.zenith));
  EXPECT_GT(night.zenith.b, night.zenith.r);
  EXPECT_GT(night.zenith.b, night.zenith.g);
  EXPECT_GT(night.lightColor.b, night.lightColor.r);
  // The noon sun shines down and from the south (towards -z, the north).
  EXPECT_LT(noon.lightDirection.y, -0.3f);
  EXPECT_LT(noon.lightDirection.z, 0.0f);
  EXPECT_NEAR(glm::length(noon.lightDirection), 1.0f, 1e-4f);
}

TEST_P(EachSeason, SunriseAndSunsetAreWarm) {
  // Daylight is centred on 12:00, so sunrise and sunset lie half a day length to either side: a
  // 16-hour day would give 4:00 and 20:00.
  const float half = DayLengthHours(GetParam()) / 2.0f;
  for (float hour : {12.0f - half, 12.0f + half}) {
    SCOPED_TRACE(hour);
    const SkyLook look = ComputeSkyLook(hour, GetParam(), Preset("Clear Sky"));
    EXPECT_NEAR(SunElevationDegrees(hour, GetParam()), 0.0f, 0.5f);
    EXPECT_GT(look.horizon.r, look.horizon.b * 1.5f);
    EXPECT_GT(look.lightColor.r, look.lightColor.b * 1.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Seasons, EachSeason,
                         ::testing::Values(Season::Spring, Season::Summer, Season::Autumn, Season::Winter));

TEST(Seasons, SummerHasTheLongestDaysAndHighestSunWinterTheShortestAndLowest) {
  EXPECT_GT(DayLengthHours(Season::Summer), DayLengthHours(Season::Spring));
  EXPECT_GT(DayLengthHours(Season::Spring), DayLengthHours(Season::Autumn));
  EXPECT_GT(DayLengthHours(Season::Autumn), DayLengthHours(Season::Winter));
  EXPECT_GT(SunElevationDegrees(12.0f, Season::Summer), SunElevationDegrees(12.0f, Season::Winter) + 30.0f);
  // At 7:00 the summer sun is up and the winter sun is not.
  EXPECT_GT(SunElevationDegrees(7.0f, Season::Summer), 5.0f);
  EXPECT_LT(SunElevationDegrees(7.0f, Season::Winter), 0.0f);
  // Starts as a season other than the one parsed, so the check below proves that the value was
  // written.
  Season s = Season::Spring;
  EXPECT_TRUE(ParseSeason("Winter", s));
  EXPECT_EQ(s, Season::Winter);
  // Names are matched with their case, so lower case is refused.
  EXPECT_FALSE(ParseSeason("winter", s));
  EXPECT_EQ(SeasonName(Season::Autumn), "Autumn");
}

TEST(SkyLook, CloudAndFogHideTheSunAndDimIt) {
  const SkyLook clear = ComputeSkyLook(12.0f, Season::Summer, Preset("Clear Sky"));
  const SkyLook overcast = ComputeSkyLook(12.0f, Season::Summer, Preset("Cloudy 4"));
  const SkyLook fog = ComputeSkyLook(12.0f, Season::Summer, Preset("Foggy 1"));
  EXPECT_GT(clear.sunDiscDegrees, 0.5f);
  // Exactly zero, not just small: full cloud takes the disc away altogether.
  EXPECT_EQ(overcast.sunDiscDegrees, 0.0f);
  EXPECT_LT(overcast.lightIntensity, 0.5f * clear.lightIntensity);
  // An overcast sky is grey: little more blue than red.
  EXPECT_LT(overcast.zenith.b - overcast.zenith.r, 0.5f * (clear.zenith.b - clear.zenith.r));
  EXPECT_GT(fog.fogDensity, 10.0f * clear.fogDensity);
  // Equal colours let distant ground fade into the horizon without a visible edge.
  EXPECT_EQ(fog.fogColor, fog.horizon);
}

TEST(SkyLook, ALightningFlashBrightensLightAndSky) {
  SkyLook look = ComputeSkyLook(12.0f, Season::Summer, Preset("Storm"));
  // A copy, because the flash is added to the look in place.
  const SkyLook before = look;
  AddLightningFlash(look, 1.0f);
  EXPECT_GT(look.lightIntensity, before.lightIntensity + 1.5f);
  EXPECT_GT(Luma(look.ambient), Luma(before.ambient) + 0.2f);
  EXPECT_GT(Luma(look.zenith), Luma(before.zenith));
}

TEST(Temperature, IsWholeDegreesCelsiusAsText) {
  const std::regex format("-?[0-9]+\u00B0C");
  for (float hour : {0.0f, 6.0f, 15.0f})
    for (Season s : {Season::Summer, Season::Winter})
      for (const char* w : {"Clear Sky", "Heavy Snow", "Storm"}) {
        // A new readout for each reading, so the number shown before cannot hold back the next
        // one.
        TemperatureReadout r;
        r.Update(TemperatureCelsius(s, hour, Preset(w)));
        EXPECT_TRUE(std::regex_match(r.Text(), format)) << r.Text();
      }
  EXPECT_EQ(FormatTemperature(18), "18\u00B0C");
  EXPECT_EQ(FormatTemperature(-3), "-3\u00B0C");
  TemperatureReadout r;
  // Rounds to zero from below; the text must not become "-0".
  r.Update(-0.3f);
  EXPECT_EQ(r.Text(), "0\u00B0C");
}

TEST(Temperature, FollowsSeasonHourAndWeather) {
  const WeatherState& clear = Preset("Clear Sky");
  EXPECT_GT(TemperatureCelsius(Season::Summer, 12.0f, clear), TemperatureCelsius(Season::Winter, 0.0f, clear) + 15.0f);
  // Same season and weather, so the hour alone makes the difference.
  EXPECT_GT(TemperatureCelsius(Season::Spring, 15.0f, clear), TemperatureCelsius(Season::Spring, 5.0f, clear));
  EXPECT_LT(TemperatureCelsius(Season::Summer, 12.0f, Preset("Heavy Rain")),
            TemperatureCelsius(Season::Summer, 12.0f, clear));
  // Snow means frost, even on a summer afternoon.
  for (const char* snow : {"Light Snow", "Heavy Snow"})
    for (Season s : {Season::Spring, Season::Summer, Season::Autumn, Season::Winter})
      EXPECT_LT(TemperatureCelsius(s, 15.0f, Preset(snow)), 0.0f) << snow << " " << SeasonName(s);
}

TEST(Temperature, TheReadoutDoesNotFlickerAtARoundingBoundary) {
  TemperatureReadout r;
  int changes = 0;
  // Even steps give 17.55 and odd ones 17.45, which plain rounding would show as 18 and 17 in
  // turn, a change on each of the 200 calls. The one change allowed is the first reading.
  for (int i = 0; i < 200; ++i) changes += r.Update(i % 2 ? 17.45f : 17.55f) ? 1 : 0;
  EXPECT_EQ(changes, 1);
  // A real move must still get through, so the readout is steady but not stuck.
  EXPECT_TRUE(r.Update(19.0f));
  EXPECT_EQ(r.Text(), "19\u00B0C");
}

}  // namespace
}  // namespace dm::sky
