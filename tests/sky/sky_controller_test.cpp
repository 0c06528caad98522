// The SkyController in a running engine: weather changes blend over scaled
// time, the day cycle runs and wraps, results land in the scene's sun and
// environment, rain follows the camera, and scripts reach it by name.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/graphics/particle_system.h"
#include "packages/sky/sky.h"
#include "tests/engine/engine_fixture.h"

namespace dm::sky {
namespace {

// Runs a sky component frame by frame in a test engine and checks what it writes to the sun,
// environment, particles and its own reflected fields. The fixture makes a camera and a sky but
// leaves the sky unstarted, so a test can set the weather, hour, rates or scene lights before
// StartSky() picks them up. After that the state moves on with the frames: a test changes
// something, runs frames, then reads the result from the scene. Time scale and log quietness are
// process-wide, so a test that changes them puts them back.
class SkyTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterSkyTypes();
    cameraObject = &world().CreateObject("Camera");
    GameObject& o = world().CreateObject("Sky");
    sky = &o.AddComponent<SkyController>();
    sky->SetCamera(&cameraObject->AddComponent<Camera>());
  }
  // Counts in frames at 60 a second, with 0.5 added to round to the nearest: 2.1 seconds gives 126
  // frames. The time scale does not alter the count, which lets a paused game still run frames.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  GameObject* cameraObject = nullptr;
  SkyController* sky = nullptr;
};

TEST_F(SkyTest, StartingMakesTheSunEnvironmentAndFallsUnderItselfWhenTheSceneHasNone) {
  // Written before the start, so it is the opening weather and shows without a blend; that is why
  // progress is already 1 below.
  sky->currentWeather = "Cloudy 3";
  sky->StartSky();
  ASSERT_NE(sky->sun, nullptr);
  ASSERT_NE(sky->environment, nullptr);
  EXPECT_EQ(sky->sun->transform().Parent(), &sky->transform());
  EXPECT_EQ(sky->environment->transform().Parent(), &sky->transform());
  ASSERT_NE(sky->Rain(), nullptr);
  EXPECT_EQ(sky->Rain()->transform().Parent(), &sky->transform());
  EXPECT_EQ(sky->CurrentWeatherName(), "Cloudy 3");
  EXPECT_EQ(sky->TransitionProgress(), 1.0f);
  EXPECT_TRUE(sky->environment->sky);
}

TEST_F(SkyTest, UsesTheScenesOwnSunAndEnvironment) {
  GameObject& sunObject = world().CreateObject("Directional Light");
  sky->sun = &sunObject.AddComponent<Light>();
  sky->environment = &world().CreateObject("Env").AddComponent<RenderEnvironment>();
  sky->StartSky();
  Frames();
  EXPECT_EQ(sky->sun, sunObject.GetComponent<Light>());
  // One light in the whole world proves that the sky adopted the given sun and made no second one
  // beside it.
  EXPECT_EQ(world().FindAll<Light>().size(), 1u);
  // The light shines along its object's forward, as the look says.
  const glm::vec3 f = sunObject.transform().Forward();
  EXPECT_NEAR(glm::dot(f, sky->Look().lightDirection), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(sky->sun->intensity, sky->Look().lightIntensity);
  EXPECT_EQ(glm::vec3(sky->environment->skyZenith), sky->Look().zenith);
}

TEST_F(SkyTest, AWeatherChangeIsHalfwayAtHalfItsTimeAndCompleteAfterIt) {
  sky->dayCycle = false;
  sky->transitionSeconds = 4.0f;
  sky->StartSky();
  // A copy, because Weather() changes during the blend and the starting values are needed for
  // comparison afterwards.
  const WeatherState from = sky->Weather();
  sky->ChangeWeatherByName("Heavy Rain");
  EXPECT_EQ(sky->CurrentWeatherName(), "Heavy Rain");
  // Index 6 has to stay the place of "Heavy Rain" in the preset list, or the targets below belong
  // to another weather.
  const WeatherState to = sky->Presets()[6].state;
  Seconds(2.0f);
  EXPECT_NEAR(sky->TransitionProgress(), 0.5f, 0.02f);
  const WeatherState& mid = sky->Weather();
  for (auto [now, a, b] :
       {std::tuple{mid.cloudCover, from.cloudCover, to.cloudCover}, std::tuple{mid.rain, from.rain, to.rain},
        std::tuple{mid.fogDensity, from.fogDensity, to.fogDensity}}) {
    // The wide band leaves room for an eased blend: going from 0 to 1, anything between 0.3 and
    // 0.7 passes. It also needs b above a, so the chosen weather must raise all three values over
    // the starting ones.
    EXPECT_GT(now, a + 0.3f * (b - a));
    EXPECT_LT(now, a + 0.7f * (b - a));
  }
  const float midSun = sky->sun->intensity;
  // With the first two seconds this makes 246 frames against the 240 of a four-second change, six
  // frames past the end.
  Seconds(2.1f);
  EXPECT_EQ(sky->TransitionProgress(), 1.0f);
  EXPECT_FLOAT_EQ(sky->Weather().cloudCover, to.cloudCover);
  EXPECT_FLOAT_EQ(sky->Weather().rain, to.rain);
  EXPECT_LT(sky->sun->intensity, midSun);  // the rain clouds dim the sun further
}

TEST_F(SkyTest, AWeatherChangeWaitsWhileTheGameIsPaused) {
  sky->dayCycle = false;
  sky->StartSky();
  sky->ChangeWeather(10);
  Time::SetTimeScale(0.0f);
  // The 600 frames still run, but scaled time stands still, so the blend must not have moved at
  // all.
  Seconds(10.0f);
  EXPECT_EQ(sky->TransitionProgress(), 0.0f);
  Time::SetTimeScale(1.0f);
  // Relies on the default transition taking no longer than five seconds.
  Seconds(5.0f);
  EXPECT_EQ(sky->TransitionProgress(), 1.0f);
  EXPECT_EQ(sky->CurrentWeatherName(), "Storm");
}

TEST_F(SkyTest, UnknownWeatherAndSeasonsChangeNothing) {
  Log::SetQuiet(true);
  sky->StartSky();
  sky->ChangeWeatherByName("Sunny");
  // The valid indices end at 10, so 11 and -1 are the nearest values outside the range on either
  // side.
  sky->ChangeWeather(11);
  sky->ChangeWeather(-1);
  sky->SetSeason("Monsoon");
  sky->currentWeather = "Drizzle";  // written straight into the field, as a script may
  // The direct field write passes through no handler, so a frame has to run before the sky can
  // notice it and restore the name.
  Frames();
  Log::SetQuiet(false);
  EXPECT_EQ(sky->CurrentWeatherName(), "Clear Sky");
  EXPECT_EQ(sky->CurrentWeatherIndex(), 0);
  EXPECT_EQ(sky->season, "Summer");
  EXPECT_EQ(sky->TransitionProgress(), 1.0f);
}

TEST_F(SkyTest, TheDayAdvancesAtItsRateAndWrapsAtMidnight) {
  sky->gameHoursPerMinute = 60.0f;  // an hour a second
  sky->SetTimeOfDay(22.0f);
  sky->StartSky();
  Seconds(1.0f);
  // One frame is 1/60 of an hour at this rate, about 0.017, so the tolerance forgives a single
  // frame of difference.
  EXPECT_NEAR(sky->TimeOfDay(), 23.0f, 0.02f);
  Seconds(1.5f);
  // 23 plus 1.5 hours is 24.5, which wraps to 0.5.
  EXPECT_NEAR(sky->TimeOfDay(), 0.5f, 0.02f);
  sky->dayCycle = false;
  Seconds(1.0f);
  EXPECT_NEAR(sky->TimeOfDay(), 0.5f, 0.02f);
  sky->SetTimeOfDay(-1.0f);
  EXPECT_FLOAT_EQ(sky->TimeOfDay(), 23.0f);
  sky->SetTimeOfDay(24.0f);
  EXPECT_FLOAT_EQ(sky->TimeOfDay(), 0.0f);
}

TEST_F(SkyTest, TheDefaultRateIsOneGameHourPerMinute) {
  sky->SetTimeOfDay(8.0f);
  sky->StartSky();
  Seconds(30.0f);
  EXPECT_NEAR(sky->TimeOfDay(), 8.5f, 0.01f);
}

TEST_F(SkyTest, NightIsDarkerThanNoonInTheSceneLights) {
  sky->dayCycle = false;
  sky->SetTimeOfDay(12.0f);
  sky->StartSky();
  Frames();
  const float noonSun = sky->sun->intensity;
  const glm::vec4 noonAmbient = sky->environment->ambientColor;
  sky->SetTimeOfDay(0.5f);
  Frames();
  EXPECT_LT(sky->sun->intensity, 0.25f * noonSun);
  EXPECT_LT(sky->environment->ambientColor.g, 0.3f * noonAmbient.g);
  EXPECT_GT(sky->environment->skyZenith.b, sky->environment->skyZenith.r);
}

TEST_F(SkyTest, TheTemperatureTextFollowsSeasonHourAndSnow) {
  sky->dayCycle = false;
  sky->SetTimeOfDay(13.0f);
  sky->StartSky();
  Frames();
  // stoi stops at the degree sign, so rebuilding the text from the number also proves that nothing
  // else is in it.
  const int summerNoon = std::stoi(sky->TemperatureText());
  EXPECT_EQ(sky->TemperatureText(), std::to_string(summerNoon) + "\u00B0C");
  sky->SetSeason("Winter");
  sky->SetTimeOfDay(2.0f);
  Frames();
  EXPECT_EQ(sky->season, "Winter");
  const int winterNight = std::stoi(sky->TemperatureText());
  EXPECT_GT(summerNoon, winterNight + 10);
  sky->SetSeason("Summer");
  sky->SetTimeOfDay(13.0f);
  sky->ChangeWeatherByName("Heavy Snow");
  // The extra half second carries the blend past its end, so the snow has its full effect on the
  // temperature.
  Seconds(sky->transitionSeconds + 0.5f);
  EXPECT_LT(std::stoi(sky->TemperatureText()), 0);
}

// Every drop near the camera: within the fall box, wind drift and lead.
void ExpectAllNear(const ParticleSystem& ps, const glm::vec3& camera) {
  ParticleBatch batch;
  ps.Collect(batch);
  // Guards against an empty batch, which would pass the loop unchecked. A failed ASSERT leaves
  // this helper but not the test that called it.
  ASSERT_GT(batch.particles.size(), 200u);
  for (const Particle& p : batch.particles) {
    ASSERT_LT(std::abs(p.position.x - camera.x), 35.0f);
    ASSERT_LT(std::abs(p.position.z - camera.z), 35.0f);
    ASSERT_LT(p.position.y - camera.y, 20.0f);
  }
}

TEST_F(SkyTest, RainFallsRoundTheCameraAndFollowsIt) {
  sky->ChangeWeatherByName("Heavy Rain");  // before the start: shown at once
  sky->StartSky();
  Seconds(2.0f);
  EXPECT_EQ(sky->Snow()->particleCount(), 0);
  // The emission rate scales with the rain strength of the current weather, up to the look's
  // maximum.
  EXPECT_FLOAT_EQ(sky->Rain()->rateOverTime, RainLook().maxRate * sky->Weather().rain);
  ExpectAllNear(*sky->Rain(), {0, 0, 0});
  const glm::vec3 far{400.0f, 30.0f, -250.0f};
  cameraObject->transform().SetPosition(far);
  // Long enough for drops left at the old place to be gone; one survivor 400 units away would
  // break the 35-unit bound.
  Seconds(2.0f);
  ExpectAllNear(*sky->Rain(), far);
  // Clearing up stops the rain; the last drops land.
  sky->ChangeWeatherByName("Clear Sky");
  // Rain goes on falling during the blend, so the two seconds for the last drops count from its
  // end.
  Seconds(sky->transitionSeconds + 2.0f);
  EXPECT_EQ(sky->Rain()->particleCount(), 0);
}

TEST_F(SkyTest, LightRainIsThinnerThanHeavyRainAndSnowFallsInSnow) {
  sky->SetWeatherNow(FindWeatherPreset("Light Rain"));
  sky->StartSky();
  Seconds(2.0f);
  const int light = sky->Rain()->particleCount();
  sky->ChangeWeatherByName("Heavy Rain");
  Seconds(sky->transitionSeconds + 2.0f);
  EXPECT_GT(sky->Rain()->particleCount(), 2 * light);
  sky->ChangeWeatherByName("Light Snow");
  Seconds(sky->transitionSeconds + 3.0f);
  EXPECT_GT(sky->Snow()->particleCount(), 100);
}

TEST_F(SkyTest, StormLightningFlashesAtRepeatableTimes) {
  // Each run gets its own sky, set up before its start and destroyed afterwards, so runs share no
  // lightning state. Frame numbers count from the run's own start, which makes the lists
  // comparable.
  auto flashTimes = [this](int seed) {
    std::vector<int> frames;
    GameObject& o = world().CreateObject("Storm sky");
    SkyController& s = o.AddComponent<SkyController>();
    s.lightningSeed = seed;
    s.dayCycle = false;
    s.SetWeatherNow(FindWeatherPreset("Storm"));
    s.StartSky();
    const float base = s.Look().lightIntensity;
    float brightest = 0.0f;
    for (int i = 0; i < 60 * 40; ++i) {
      Frames();
      brightest = std::max(brightest, s.sun->intensity);
      // Records a flash once, not for each bright frame: after an entry at frame 100, the next can
      // be 131 at the earliest.
      if (s.LightningStrength() > 0.5f && (frames.empty() || i - frames.back() > 30)) frames.push_back(i);
    }
    EXPECT_GT(brightest, base + 1.0f);
    world().DestroyImmediate(o);
    return frames;
  };
  const std::vector<int> a = flashTimes(7), b = flashTimes(7), c = flashTimes(8);
  // Without this, two empty lists would count as equal and prove nothing.
  EXPECT_GE(a.size(), 3u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(SkyTest, ScriptsReachItsFieldsAndHandlersByName) {
  const TypeInfo* info = TypeRegistry::Instance().Find("SkyController");
  ASSERT_NE(info, nullptr);
  for (const char* field : {"currentWeather", "timeOfDay", "season", "temperatureText"})
    EXPECT_NE(info->Field(field), nullptr) << field;
  struct H {
    const char* name;
    ArgKind arg;
  };
  for (H h : {H{"ChangeWeather", ArgKind::Int}, H{"ChangeWeatherByName", ArgKind::Text},
              H{"SetTimeOfDay", ArgKind::Float}, H{"SetSeason", ArgKind::Text}}) {
    const HandlerInfo* handler = info->Handler(h.name);
    ASSERT_NE(handler, nullptr) << h.name;
    EXPECT_EQ(handler->arg, h.arg) << h.name;
  }
  sky->StartSky();
  HandlerArg arg;
  arg.kind = ArgKind::Text;
  arg.text = "Foggy 1";
  InvokeHandler(*info->Handler("ChangeWeatherByName"), sky, arg);
  arg.text = "Autumn";
  InvokeHandler(*info->Handler("SetSeason"), sky, arg);
  HandlerArg hours;
  hours.kind = ArgKind::Float;
  hours.number = 18.5f;
  InvokeHandler(*info->Handler("SetTimeOfDay"), sky, hours);
  EXPECT_EQ(info->Field("currentWeather")->get(sky), "Foggy 1");
  EXPECT_EQ(info->Field("season")->get(sky), "Autumn");
  // Read before any frame runs, since the day cycle is on and would move the hour off exactly
  // 18.5.
  EXPECT_FLOAT_EQ(info->Field("timeOfDay")->get(sky).get<float>(), 18.5f);
  Frames();
  EXPECT_EQ(info->Field("temperatureText")->get(sky), sky->TemperatureText());
  EXPECT_FALSE(sky->TemperatureText().empty());
}

}  // namespace
}  // namespace dm::sky
