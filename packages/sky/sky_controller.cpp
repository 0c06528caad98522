/*
 * Runs a scene's sky: it keeps the current weather, season and hour, and writes what follows from
 * them into the sun, the environment, the rain and the snow. StartSky must come first, as
 * LateUpdate does nothing before it. Each later frame takes in fields written from outside,
 * advances the clock, steps the weather blend and only then refreshes the outputs, so they all
 * show the same moment. A blend runs from from_ to the preset at target_, and a duration_ above
 * zero marks one in progress.
 */
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "packages/sky/sky.h"

namespace dm::sky {

namespace {
float Smooth(float t) {
  // The curve is flat at both ends, so a blend eases in and out instead of starting and stopping
  // abruptly.
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
float WrapHours(float hours) {
  float h = std::fmod(hours, 24.0f);
  if (h < 0.0f) h += 24.0f;
  // Adding 24 to a tiny negative remainder can round to exactly 24, which has to become 0 to stay
  // inside the range. An ordinary negative such as -1 gives 23.
  return h >= 24.0f ? 0.0f : h;
}
glm::vec4 Opaque(const glm::vec3& c) { return {c, 1.0f}; }
}  // namespace

void SkyController::Register(TypeBuilder<SkyController>& t) {
  t.Field("currentWeather", &SkyController::currentWeather);
  t.Field("timeOfDay", &SkyController::timeOfDay);
  t.Field("season", &SkyController::season);
  t.Field("gameHoursPerMinute", &SkyController::gameHoursPerMinute);
  t.Field("dayCycle", &SkyController::dayCycle);
  t.Field("transitionSeconds", &SkyController::transitionSeconds);
  t.Field("lightningSeed", &SkyController::lightningSeed);
  t.Field("weatherFile", &SkyController::weatherFile);
  t.Field("sun", &SkyController::sun);
  t.Field("environment", &SkyController::environment);
  t.Field("player", &SkyController::player);
  t.Field("camera", &SkyController::camera);
  t.Readout("temperatureText", &SkyController::TemperatureText);
  t.Readout("temperature", &SkyController::Temperature);
  t.Readout("weatherIndex", &SkyController::CurrentWeatherIndex);
  t.Handler("ChangeWeather", &SkyController::ChangeWeather);
  t.Handler("ChangeWeatherByName", &SkyController::ChangeWeatherByName);
  t.Handler("SetTimeOfDay", &SkyController::SetTimeOfDay);
  t.Handler("SetSeason", &SkyController::SetSeason);
  t.Handler("StartSky", &SkyController::StartSky);
}

void RegisterSkyTypes() { TypeRegistry::Instance().Register<SkyController>(); }

void SkyController::ReloadWeather() {
  loaded_ = false;
  LoadPresets();
  // A blend in progress is left to finish: StepWeather reads its target from the reloaded presets,
  // while from_ keeps the state the blend began with.
  if (duration_ <= 0.0f) weather_ = from_ = presets_[static_cast<size_t>(target_)].state;
}

void SkyController::LoadPresets() {
  if (loaded_) return;
  // Set before reading, so a file with problems is not read and logged again on each call;
  // ReloadWeather clears the flag to force a new read.
  loaded_ = true;
  loadErrors_.clear();
  const std::string path =
      !weatherFile.empty() && weatherFile[0] == '/' ? weatherFile : Assets::Root() + "/" + weatherFile;
  presets_ = LoadWeatherPresets(path, loadErrors_);
  for (const std::string& e : loadErrors_) Log::Error(e);
}

void SkyController::StartSky() {
  if (started_) return;
  LoadPresets();
  started_ = true;
  if (!sun) {
    GameObject& o = gameObject().world().CreateObject("Sun", &transform());
    sun = &o.AddComponent<Light>();
  }
  if (!environment) {
    GameObject& o = gameObject().world().CreateObject("Environment", &transform());
    environment = &o.AddComponent<RenderEnvironment>();
  }
  rain_.Create(transform(), RainLook());
  snow_.Create(transform(), SnowLook());
  lightning_.Seed(static_cast<uint32_t>(lightningSeed));
  // A failed parse leaves season_ as it was, so that value is the fallback. The text field is then
  // matched to it, or SyncFields would report the same bad name again.
  if (!ParseSeason(season, season_)) {
    Log::Error(gameObject().Path() + ": SkyController.season: no season \"" + season + "\"; using " +
               SeasonName(season_));
    season = SeasonName(season_);
  }
  const int index = FindWeatherPreset(currentWeather);
  if (index < 0)
    Log::Error(gameObject().Path() + ": SkyController.currentWeather: no weather preset \"" + currentWeather +
               "\"; using " + WeatherPresetNames()[static_cast<size_t>(target_)]);
  SetWeatherNow(index < 0 ? target_ : index);
  timeOfDay = WrapHours(timeOfDay);
  // Taking the present position here keeps the first frame from reading the distance from the
  // origin as camera motion.
  lastAnchor_ = Anchor();
  // Zero time fills in the sun, environment and temperature at once without starting a flash or
  // emitting drops.
  Refresh(0.0f);
}

void SkyController::ChangeWeather(int index) {
  if (index < 0 || index >= kWeatherPresetCount) {
    Log::Error("SkyController.ChangeWeather: no weather preset " + std::to_string(index) + " (0.." +
               std::to_string(kWeatherPresetCount - 1) + ")");
    return;
  }
  LoadPresets();
  if (!started_) {  // shown at once when the sky starts
    SetWeatherNow(index);
    return;
  }
  // Asking again for the weather already being changed to does not restart its blend.
  if (index == target_) return;
  // The blend starts from the weather as it is now, even halfway through another change, so
  // switching midway causes no jump.
  from_ = weather_;
  target_ = index;
  currentWeather = presets_[static_cast<size_t>(index)].name;
  elapsed_ = 0.0f;
  duration_ = std::max(0.0f, transitionSeconds);
  // StepWeather returns early when the duration is zero, so an instant change must set the state
  // here.
  if (duration_ <= 0.0f) weather_ = presets_[static_cast<size_t>(index)].state;
}

void SkyController::ChangeWeatherByName(const std::string& name) {
  const int index = FindWeatherPreset(name);
  if (index < 0) {
    Log::Error("SkyController.ChangeWeatherByName: no weather preset \"" + name + "\"");
    return;
  }
  ChangeWeather(index);
}

void SkyController::SetWeatherNow(int index) {
  if (index < 0 || index >= kWeatherPresetCount) {
    Log::Error("SkyController.SetWeatherNow: no weather preset " + std::to_string(index));
    return;
  }
  LoadPresets();
  target_ = index;
  currentWeather = presets_[static_cast<size_t>(index)].name;
  weather_ = from_ = presets_[static_cast<size_t>(index)].state;
  // Clearing the duration also cancels a blend in progress, and TransitionProgress then reports 1.
  elapsed_ = duration_ = 0.0f;
}

float SkyController::TransitionProgress() const {
  return duration_ <= 0.0f ? 1.0f : std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
}

void SkyController::SetTimeOfDay(float hours) {
  if (!std::isfinite(hours)) {
    Log::Error("SkyController.SetTimeOfDay: hours must be a number, got " + std::to_string(hours));
    return;
  }
  timeOfDay = WrapHours(hours);
}

void SkyController::SetSeason(const std::string& name) {
  Season parsed = season_;
  if (!ParseSeason(name, parsed)) {
    Log::Error("SkyController.SetSeason: no season \"" + name + "\" (Spring, Summer, Autumn, Winter)");
    return;
  }
  season_ = parsed;
  season = SeasonName(parsed);
}

// Each text field is first put back to the accepted name and the requested one is passed to the
// setter. A wrong name is therefore logged once, not every frame, and a valid weather name blends
// in as usual.
void SkyController::SyncFields() {
  if (season != SeasonName(season_)) {
    const std::string asked = season;
    season = SeasonName(season_);  // stays if the name is wrong
    SetSeason(asked);
  }
  if (currentWeather != presets_[static_cast<size_t>(target_)].name) {
    const std::string asked = currentWeather;
    currentWeather = presets_[static_cast<size_t>(target_)].name;
    ChangeWeatherByName(asked);
  }
  // WrapHours cannot repair infinity or NaN, since fmod returns NaN for both, so noon is used
  // instead.
  if (!std::isfinite(timeOfDay)) timeOfDay = 12.0f;
}

void SkyController::StepWeather(float dt) {
  if (duration_ <= 0.0f) return;
  elapsed_ += dt;
  const WeatherState& to = presets_[static_cast<size_t>(target_)].state;
  // Reaching the end takes the target state exactly and marks the blend as finished. Before that
  // the eased share is used: 1 s into a 4 s change, a quarter of the time, gives a share of about
  // 0.16.
  if (elapsed_ >= duration_) {
    weather_ = to;
    elapsed_ = duration_ = 0.0f;
    return;
  }
  weather_ = Blend(from_, to, Smooth(elapsed_ / duration_));
}

// The camera comes first, then the player, then the sky object itself; a destroyed object is
// passed over like a missing one.
glm::vec3 SkyController::Anchor() const {
  if (camera && !camera->IsDestroyed()) return camera->transform().Position();
  if (player && !player->IsDestroyed()) return player->transform().Position();
  return transform().Position();
}

void SkyController::LateUpdate() {
  if (!started_) return;
  const float dt = Time::DeltaTime();
  SyncFields();
  // At the default rate of 1, a full day takes 24 minutes of scaled time.
  if (dayCycle && dt > 0.0f) timeOfDay = WrapHours(timeOfDay + gameHoursPerMinute * dt / 60.0f);
  StepWeather(dt);
  Refresh(dt);
}

void SkyController::Refresh(float dt) {
  lightning_.Update(weather_.lightning, dt);
  look_ = ComputeSkyLook(timeOfDay, season_, weather_);
  // The flash is added to a freshly computed look, so it cannot build up over frames, and before
  // the copies below, so the sun and environment both receive it.
  AddLightningFlash(look_, lightning_.Strength());

  if (sun && !sun->IsDestroyed()) {
    const glm::vec3 d = look_.lightDirection;
    // A look-at rotation breaks down when up is parallel to the direction, so within about 8
    // degrees of vertical another axis serves as up.
    const glm::vec3 up = std::fabs(d.y) > 0.99f ? glm::vec3(0.0f, 0.0f, -1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    sun->transform().SetRotation(glm::quatLookAtRH(d, up));
    sun->color = Opaque(look_.lightColor);
    sun->intensity = look_.lightIntensity;
  }
  if (environment && !environment->IsDestroyed()) {
    RenderEnvironment& e = *environment;
    e.ambientColor = Opaque(look_.ambient);
    e.groundAmbientColor = Opaque(look_.groundAmbient);
    e.fogMode = FogKind::Exponential;
    e.fogColor = Opaque(look_.fogColor);
    e.fogDensity = look_.fogDensity;
    e.sky = true;
    e.skyZenith = Opaque(look_.zenith);
    e.skyHorizon = Opaque(look_.horizon);
    e.skyGround = Opaque(look_.ground);
    e.sunDiscDegrees = look_.sunDiscDegrees;
  }

  temperature_ = TemperatureCelsius(season_, timeOfDay, weather_);
  readout_.Update(temperature_);

  // The fall follows the camera; its motion is smoothed over a few frames.
  const glm::vec3 anchor = Anchor();
  // Zero time would divide by zero. A speed over 80 m/s counts as a jump and resets the motion to
  // zero; otherwise each frame moves dt * 5 of the way to the new speed, about 8% at 60 frames per
  // second.
  if (dt > 0.0f) {
    const glm::vec3 v = (anchor - lastAnchor_) / dt;
    anchorVelocity_ =
        glm::length(v) > 80.0f ? glm::vec3(0.0f) : glm::mix(anchorVelocity_, v, std::min(1.0f, dt * 5.0f));
  }
  // Stored even when no time passed, so a camera moved while time stands still does not show up
  // later as a burst of speed.
  lastAnchor_ = anchor;
  const float toward = glm::radians(weather_.windDirection);
  // The direction is where the wind blows to: 0 degrees gives -z (north) and 90 gives +x (east).
  const glm::vec3 wind = glm::vec3(std::sin(toward), 0.0f, -std::cos(toward)) * weather_.windSpeed;
  const glm::vec3 lit = look_.ambient + look_.lightColor * (0.35f * look_.lightIntensity);
  // The weights turn the colour into perceived brightness, and the 0.3 floor keeps drops visible
  // at night. White light of intensity 1 without ambient gives 0.3 + 0.35 = 0.65.
  const float light = std::clamp(0.3f + 0.2126f * lit.r + 0.7152f * lit.g + 0.0722f * lit.b, 0.3f, 1.0f);
  rain_.Update(anchor, anchorVelocity_, wind, weather_.rain, light, dt);
  snow_.Update(anchor, anchorVelocity_, wind, weather_.snow, light, dt);
}

}  // namespace dm::sky
