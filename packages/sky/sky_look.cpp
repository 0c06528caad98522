#include "packages/sky/sky_look.h"

#include <algorithm>
#include <cmath>

namespace dm::sky {

namespace {

// The clear sky by the sun's elevation: night, twilight, a warm sunrise,
// then the blue day sky.
struct Key {
  float elevation;  // degrees
  glm::vec3 zenith, horizon, ambient, sunColor;
  float sunIntensity;
};
constexpr Key kKeys[] = {
    {-18.0f, {0.010f, 0.016f, 0.050f}, {0.030f, 0.045f, 0.105f}, {0.050f, 0.062f, 0.120f}, {1.0f, 0.4f, 0.2f}, 0.0f},
    {-8.0f, {0.030f, 0.050f, 0.140f}, {0.130f, 0.120f, 0.230f}, {0.080f, 0.090f, 0.160f}, {1.0f, 0.4f, 0.2f}, 0.0f},
    {-3.0f, {0.100f, 0.160f, 0.340f}, {0.560f, 0.330f, 0.300f}, {0.160f, 0.160f, 0.230f}, {1.0f, 0.4f, 0.2f}, 0.0f},
    {0.0f, {0.180f, 0.300f, 0.550f}, {0.950f, 0.550f, 0.300f}, {0.250f, 0.240f, 0.300f}, {1.0f, 0.45f, 0.2f}, 0.25f},
    {5.0f, {0.240f, 0.420f, 0.720f}, {0.950f, 0.720f, 0.500f}, {0.320f, 0.330f, 0.380f}, {1.0f, 0.70f, 0.45f}, 0.6f},
    {12.0f, {0.270f, 0.500f, 0.820f}, {0.800f, 0.800f, 0.820f}, {0.380f, 0.420f, 0.500f}, {1.0f, 0.88f, 0.72f}, 0.9f},
    {25.0f, {0.260f, 0.520f, 0.860f}, {0.720f, 0.830f, 0.930f}, {0.420f, 0.460f, 0.540f}, {1.0f, 0.96f, 0.88f}, 1.05f},
    {60.0f, {0.200f, 0.450f, 0.850f}, {0.680f, 0.800f, 0.930f}, {0.450f, 0.500f, 0.580f}, {1.0f, 0.98f, 0.93f}, 1.15f},
};

Key Sample(float elevation) {
  constexpr size_t n = std::size(kKeys);
  if (elevation <= kKeys[0].elevation) return kKeys[0];
  if (elevation >= kKeys[n - 1].elevation) return kKeys[n - 1];
  size_t i = 1;
  while (kKeys[i].elevation < elevation) ++i;
  const Key& a = kKeys[i - 1];
  const Key& b = kKeys[i];
  const float t = (elevation - a.elevation) / (b.elevation - a.elevation);
  return {elevation,
          glm::mix(a.zenith, b.zenith, t),
          glm::mix(a.horizon, b.horizon, t),
          glm::mix(a.ambient, b.ambient, t),
          glm::mix(a.sunColor, b.sunColor, t),
          a.sunIntensity + (b.sunIntensity - a.sunIntensity) * t};
}

// What each season does to the colours: the land below the horizon (and
// the light it bounces), the sunlight's warmth and the sky's depth.
struct SeasonTint {
  glm::vec3 ground, groundAmbient, sun, sky;
};
SeasonTint Tint(Season season) {
  switch (season) {
    case Season::Spring:
      return {{0.34f, 0.42f, 0.28f}, {0.27f, 0.30f, 0.22f}, {1.0f, 1.0f, 0.98f}, {1.0f, 1.0f, 1.0f}};
    case Season::Summer:
      return {{0.42f, 0.43f, 0.28f}, {0.32f, 0.31f, 0.22f}, {1.0f, 0.98f, 0.92f}, {0.96f, 0.98f, 1.03f}};
    case Season::Autumn:
      return {{0.44f, 0.35f, 0.22f}, {0.33f, 0.27f, 0.20f}, {1.0f, 0.94f, 0.85f}, {1.02f, 0.99f, 0.94f}};
    case Season::Winter:
      return {{0.70f, 0.72f, 0.76f}, {0.40f, 0.42f, 0.46f}, {0.95f, 0.97f, 1.0f}, {1.02f, 1.03f, 1.05f}};
  }
  return {};
}

float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

float Luma(const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The way light travels from a body at `towards`, kept a little above the
// horizon so low light never shines up from below the ground.
glm::vec3 LightFrom(glm::vec3 towards) {
  towards.y = std::max(towards.y, 0.05f);
  return -glm::normalize(towards);
}

}  // namespace

SkyLook ComputeSkyLook(float hours, Season season, const WeatherState& weather) {
  const glm::vec3 sunTowards = SunTowards(hours, season);
  const float elevation = glm::degrees(std::asin(std::clamp(sunTowards.y, -1.0f, 1.0f)));
  const Key key = Sample(elevation);
  const SeasonTint tint = Tint(season);
  const float cover = std::clamp(weather.cloudCover, 0.0f, 1.0f);
  const float dimming = std::clamp(weather.sunDimming, 0.0f, 1.0f);
  const float wet = std::clamp(std::max(weather.rain, weather.snow * 0.5f), 0.0f, 1.0f);

  SkyLook look;
  look.daylight = Smooth(-10.0f, 15.0f, elevation);
  const float dayScale = 0.06f + 0.94f * look.daylight;

  // The light: the sun, or a dim cold moon high opposite it once the sun is
  // well down.
  const float sunIntensity = key.sunIntensity * (1.0f - dimming);
  const float moonIntensity = 0.16f * (1.0f - Smooth(-9.0f, -2.0f, elevation)) * (1.0f - 0.8f * cover);
  const glm::vec3 sunColor = glm::mix(key.sunColor * tint.sun, glm::vec3(Luma(key.sunColor)), 0.5f * cover);
  if (sunIntensity >= moonIntensity) {
    look.lightDirection = LightFrom(sunTowards);
    look.lightColor = sunColor;
    look.lightIntensity = sunIntensity;
  } else {
    look.moonlight = true;
    look.lightDirection = LightFrom({-sunTowards.x, std::max(-sunTowards.y, 0.45f), -sunTowards.z});
    look.lightColor = {0.55f, 0.65f, 1.0f};
    look.lightIntensity = moonIntensity;
  }

  // Clouds grey the sky towards their own colour, lit by the time of day;
  // rain clouds are darker.
  const glm::vec3 cloud =
      glm::mix(glm::vec3(0.62f, 0.65f, 0.70f), weather.fogColor, 0.5f) * dayScale * (1.0f - 0.3f * wet);
  look.zenith = glm::mix(key.zenith * tint.sky, cloud * 0.92f, 0.9f * cover);
  look.horizon = glm::mix(key.horizon * tint.sky, cloud * 1.05f, 0.75f * cover);
  // Fog pulls the horizon to the fog's colour; the fog itself takes the
  // horizon's, so distant land fades into the sky.
  const float fogAmount = Smooth(0.001f, 0.022f, weather.fogDensity);
  look.horizon = glm::mix(look.horizon, weather.fogColor * dayScale, fogAmount);
  look.zenith = glm::mix(look.zenith, weather.fogColor * dayScale * 0.95f, 0.6f * fogAmount);
  look.fogColor = look.horizon;
  look.fogDensity = std::max(0.0f, weather.fogDensity);

  const glm::vec3 snowGround = glm::vec3(0.78f, 0.8f, 0.84f);
  look.ground = glm::mix(tint.ground, snowGround, 0.6f * std::clamp(weather.snow, 0.0f, 1.0f)) * dayScale;
  look.ground = glm::mix(look.ground, look.horizon, 0.5f * fogAmount);

  // Under cloud the ambient light turns grey and a little stronger (the
  // whole sky glows), less so in rain.
  const float ambientLuma = Luma(key.ambient);
  look.ambient = glm::mix(key.ambient, glm::vec3(ambientLuma), 0.7f * cover) * (1.0f + 0.25f * dimming - 0.25f * wet);
  look.groundAmbient = tint.groundAmbient * (0.1f + 0.9f * look.daylight) * (1.0f - 0.2f * cover);

  // The disc of the sun (or the moon) shows through a thin cloud cover only.
  const float discVisible = 1.0f - Smooth(0.35f, 0.75f, cover);
  look.sunDiscDegrees = (look.moonlight ? 0.6f : 1.3f) * discVisible * (1.0f - fogAmount);
  return look;
}

void AddLightningFlash(SkyLook& look, float strength) {
  const float s = std::clamp(strength, 0.0f, 1.0f);
  if (s <= 0.0f) return;
  const glm::vec3 flash{0.85f, 0.9f, 1.0f};
  look.lightColor = glm::mix(look.lightColor, flash, s);
  look.lightDirection = glm::normalize(glm::mix(look.lightDirection, glm::vec3(0.1f, -1.0f, 0.2f), s));
  look.lightIntensity += 2.2f * s;
  look.ambient += flash * (0.5f * s);
  look.zenith = glm::mix(look.zenith, flash * 0.8f, 0.6f * s);
  look.horizon = glm::mix(look.horizon, flash * 0.9f, 0.5f * s);
  look.fogColor = look.horizon;
}

}  // namespace dm::sky
