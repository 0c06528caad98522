#pragma once
// The sky of a scene: weather, season and time of day, and how they look.
//
// One SkyController per scene. The scene gives it its sun (a Light) and its
// RenderEnvironment as references (`sun`, `environment`); when either is
// missing the controller makes one under itself. Give it the player and the
// camera, then call StartSky():
//
//   sky.SetPlayer(&truck);
//   sky.SetCamera(&camera);
//   sky.StartSky();
//   sky.ChangeWeatherByName("Light Rain");  // blends over transitionSeconds
//
// From then on, every frame (in LateUpdate, after the camera has moved):
//   - the time of day advances by `gameHoursPerMinute` game hours per minute
//     of scaled time (when `dayCycle` is on) and wraps at 24;
//   - a weather change blends the old weather into the new one over
//     `transitionSeconds` of scaled time;
//   - the sun's direction, colour and intensity, and the environment's
//     ambient, fog and sky colours are written from the time, season and
//     weather; storms add lightning flashes at random intervals from a fixed
//     seed (`lightningSeed`), so a run repeats;
//   - rain and snow fall round the camera (child objects "Rain" and "Snow"
//     with a ParticleSystem each, their rate from the weather's intensity);
//   - the temperature text is updated (once a frame, with hysteresis).
//
// The presets' values come from assets/sky/weather.json (`weatherFile`, under
// the asset root), read over built-in defaults; problems are logged with the
// file and field and kept in LoadErrors().
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/graphics/graphics_components.h"
#include "packages/sky/lightning.h"
#include "packages/sky/precipitation.h"
#include "packages/sky/season.h"
#include "packages/sky/sky_look.h"
#include "packages/sky/temperature.h"
#include "packages/sky/weather_presets.h"

namespace dm::sky {

class SkyController : public Component {
  DM_COMPONENT(SkyController)
 public:
  static void Register(TypeBuilder<SkyController>& t);

  // Fields (scene files and scripts).
  std::string currentWeather = "Clear Sky";  // the preset shown, or being changed to
  float timeOfDay = 12.0f;                   // hours, 0..24
  std::string season = "Summer";
  float gameHoursPerMinute = 1.0f;  // game hours per minute of scaled time
  bool dayCycle = true;             // false: the time of day stands still
  float transitionSeconds = 4.0f;   // scaled seconds of a weather change
  int lightningSeed = 1207;
  std::string weatherFile = "sky/weather.json";  // under the asset root, or an absolute path
  Light* sun = nullptr;
  RenderEnvironment* environment = nullptr;
  GameObject* player = nullptr;
  Camera* camera = nullptr;

  void SetPlayer(GameObject* playerObject) { player = playerObject; }
  void SetCamera(Camera* viewCamera) { camera = viewCamera; }
  // Finds or makes the sun and environment, makes the rain and snow, shows
  // the current weather at once and starts the cycle. Once only.
  void StartSky();
  bool IsStarted() const { return started_; }

  // Weather. Unknown names and indices are logged and change nothing.
  static const std::vector<std::string>& WeatherPresets() { return WeatherPresetNames(); }
  void ChangeWeather(int index);
  void ChangeWeatherByName(const std::string& name);
  // No blend: the weather is there at once (loading a level).
  void SetWeatherNow(int index);
  const std::string& CurrentWeatherName() const { return currentWeather; }
  int CurrentWeatherIndex() const { return target_; }
  // 0 when a change begins .. 1 when it is complete.
  float TransitionProgress() const;
  // The weather now (a blend during a change).
  const WeatherState& Weather() const { return weather_; }
  const std::vector<WeatherPreset>& Presets() const { return presets_; }
  const std::vector<std::string>& LoadErrors() const { return loadErrors_; }

  // Time of day and season. Unknown seasons are logged and change nothing.
  void SetTimeOfDay(float hours);
  float TimeOfDay() const { return timeOfDay; }
  void SetSeason(const std::string& name);
  Season CurrentSeason() const { return season_; }

  const std::string& TemperatureText() const { return readout_.Text(); }
  float Temperature() const { return temperature_; }
  const SkyLook& Look() const { return look_; }
  float LightningStrength() const { return lightning_.Strength(); }
  ParticleSystem* Rain() const { return rain_.System(); }
  ParticleSystem* Snow() const { return snow_.System(); }

  // Reads the presets file again (it is read once, when first needed).
  void ReloadWeather();

  void LateUpdate() override;

 private:
  void LoadPresets();
  void SyncFields();  // values a scene or script wrote straight into the fields
  void StepWeather(float dt);
  void Refresh(float dt);  // look, sun, environment, temperature
  glm::vec3 Anchor() const;

  std::vector<WeatherPreset> presets_ = DefaultWeatherPresets();
  std::vector<std::string> loadErrors_;
  bool loaded_ = false;
  bool started_ = false;
  int target_ = 0;
  WeatherState from_, weather_;
  float elapsed_ = 0.0f, duration_ = 0.0f;
  Season season_ = Season::Summer;
  SkyLook look_;
  float temperature_ = 0.0f;
  TemperatureReadout readout_;
  Lightning lightning_;
  Precipitation rain_, snow_;
  glm::vec3 lastAnchor_{0.0f}, anchorVelocity_{0.0f};
};

// Registers SkyController with the type registry.
void RegisterSkyTypes();

}  // namespace dm::sky
