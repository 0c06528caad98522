// The weather presets: the fixed list, the shipped tuning file, and what a
// bad file does (an error naming file and field, the default kept).
#include "packages/sky/weather_presets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/data/assets.h"

namespace dm::sky {
namespace {

// A preset's place in this list is its index, so the names, the defaults and FindWeatherPreset
// have to agree on it. Tests further down rely on bare indexes: 2 is "Cloudy 2" and 6 is "Heavy
// Rain". Moving a name breaks them too.
TEST(WeatherPresets, AreTheElevenNamedPresetsInMenuOrder) {
  const std::vector<std::string> expected = {"Clear Sky",  "Cloudy 1",   "Cloudy 2",   "Cloudy 3",
                                             "Cloudy 4",   "Foggy 1",    "Heavy Rain", "Light Rain",
                                             "Heavy Snow", "Light Snow", "Storm"};
  EXPECT_EQ(WeatherPresetNames(), expected);
  const auto defaults = DefaultWeatherPresets();
  // Stops here on a size mismatch, since the loop would index past the end of the defaults.
  ASSERT_EQ(defaults.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(defaults[i].name, expected[i]);
    EXPECT_EQ(FindWeatherPreset(expected[i]), static_cast<int>(i));
  }
  // The lookup is case-sensitive, and an unknown name gives -1 because 0 is a real preset.
  EXPECT_EQ(FindWeatherPreset("clear sky"), -1);
}

// Keeps two copies of the same numbers in step: a value tuned in the JSON has to be changed in the
// built-in defaults as well, or this fails.
TEST(WeatherPresets, TheShippedFileLoadsCleanlyAndMatchesTheBuiltInValues) {
  std::vector<std::string> errors;
  const auto loaded = LoadWeatherPresets(Assets::Root() + "/sky/weather.json", errors);
  // errors.front() is evaluated only when the expectation fails, so an empty list is never read
  // from.
  EXPECT_TRUE(errors.empty()) << errors.front();
  const auto defaults = DefaultWeatherPresets();
  ASSERT_EQ(loaded.size(), defaults.size());
  for (size_t i = 0; i < loaded.size(); ++i) {
    // Adds the preset's name to a failure in the loop, which would otherwise show just two
    // numbers.
    SCOPED_TRACE(loaded[i].name);
    const WeatherState &a = loaded[i].state, &b = defaults[i].state;
    EXPECT_FLOAT_EQ(a.cloudCover, b.cloudCover);
    EXPECT_FLOAT_EQ(a.fogDensity, b.fogDensity);
    EXPECT_FLOAT_EQ(a.fogColor.g, b.fogColor.g);
    EXPECT_FLOAT_EQ(a.rain, b.rain);
    EXPECT_FLOAT_EQ(a.snow, b.snow);
    EXPECT_FLOAT_EQ(a.lightning, b.lightning);
    EXPECT_FLOAT_EQ(a.sunDimming, b.sunDimming);
    EXPECT_FLOAT_EQ(a.windSpeed, b.windSpeed);
  }
  // Checked against a fixed number, since the loop above would also pass if both copies held the
  // same wrong value.
  EXPECT_FLOAT_EQ(loaded[static_cast<size_t>(FindWeatherPreset("Storm"))].state.lightning, 1.0f);
}

// Both expected values belong to "Cloudy 2", whichever preset the error is about. Where a case
// also holds a good field, its value differs from the default, so a loader that dropped the whole
// preset would be noticed.
struct BadCase {
  const char* text;     // the file's content
  const char* mention;  // what the error must name besides the file
  float cloudCover2;    // "Cloudy 2".cloudCover after loading
  float fogDensity2;    // "Cloudy 2".fogDensity after loading
};

class WeatherFileErrors : public ::testing::TestWithParam<BadCase> {};

// A bad field costs just itself: "lots" leaves cloudCover at 0.55 while fogDensity 0.01 beside it
// is taken. A number out of range is reported and clamped, so 3 becomes 1.0. Keys are
// case-sensitive, and a leading // comment is accepted. A syntax error such as a trailing comma
// drops the whole file, so the 0.3 before it is not used.
TEST_P(WeatherFileErrors, NameTheFileAndFieldAndKeepTheRest) {
  const BadCase& c = GetParam();
  // Each case in a file of its own: ctest runs the cases side by side.
  const std::string path = ::testing::TempDir() + "sky_bad_weather_" + std::to_string(getpid()) + ".json";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // loader opens the file.
  std::ofstream(path) << c.text;
  std::vector<std::string> errors;
  const auto presets = LoadWeatherPresets(path, errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(c.mention), std::string::npos) << errors[0];
  // A bad file still gives the full list in its usual order, which makes index 2 valid below.
  ASSERT_EQ(presets.size(), 11u);
  EXPECT_FLOAT_EQ(presets[2].state.cloudCover, c.cloudCover2);
  EXPECT_FLOAT_EQ(presets[2].state.fogDensity, c.fogDensity2);
  std::filesystem::remove(path);
}

// Defaults of "Cloudy 2": cloud cover 0.55, fog 0.0028.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeatherFileErrors,
    ::testing::Values(BadCase{R"({"presets": {"Cloudy 2": {"cloudCover": "lots", "fogDensity": 0.01}}})",
                              "\"Cloudy 2\".cloudCover", 0.55f, 0.01f},
                      BadCase{R"({"presets": {"Cloudy 2": {"cloudCover": 3, "fogDensity": 0.01}}})",
                              "\"Cloudy 2\".cloudCover", 1.0f, 0.01f},
                      BadCase{R"({"presets": {"Cloudy 2": {"cloudcover": 0.1}}})", "\"Cloudy 2\".cloudcover", 0.55f,
                              0.0028f},
                      BadCase{R"({"presets": {"Cloudy 9": {"cloudCover": 0.1}, "Cloudy 2": {"fogDensity": 0.02}}})",
                              "\"Cloudy 9\"", 0.55f, 0.02f},
                      BadCase{R"(// a comment
                   {"presets": {"Cloudy 2": {"fogColor": [1, 1], "cloudCover": 0.2}}})",
                              "\"Cloudy 2\".fogColor", 0.2f, 0.0028f},
                      BadCase{R"({"presets": {"Cloudy 2": {"cloudCover": 0.3,}}})", "parse", 0.55f, 0.0028f},
                      BadCase{R"({"preset": {}})", "presets", 0.55f, 0.0028f}));

TEST(WeatherPresets, AMissingFileIsOneErrorAndTheBuiltInWeather) {
  std::vector<std::string> errors;
  const auto presets = LoadWeatherPresets("/nonexistent/weather.json", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/nonexistent/weather.json"), std::string::npos);
  EXPECT_EQ(presets.size(), 11u);
  // Index 6 is "Heavy Rain", a preset picked to show that the values are the defaults and not
  // merely eleven empty entries.
  EXPECT_FLOAT_EQ(presets[6].state.rain, DefaultWeatherPresets()[6].state.rain);
}

// From 350 to 10 degrees is 20 degrees forward through north, so halfway is 0. A plain average
// would give 180, the opposite wind. The result must also be wrapped, as 360 would fail the check.
TEST(WeatherPresets, BlendGoesBetweenAndTurnsWindTheShortWay) {
  WeatherState a, b;
  a.cloudCover = 0.0f;
  b.cloudCover = 1.0f;
  a.windDirection = 350.0f;
  b.windDirection = 10.0f;
  const WeatherState half = Blend(a, b, 0.5f);
  EXPECT_FLOAT_EQ(half.cloudCover, 0.5f);
  EXPECT_NEAR(half.windDirection, 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Blend(a, b, 1.0f).cloudCover, 1.0f);
}

}  // namespace
}  // namespace dm::sky
