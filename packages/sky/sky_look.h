#pragma once
// How the sky looks at a moment: the light (the sun by day, a dim moon by
// night), the gradient sky, ambient light and fog, from the time of day,
// the season and the weather. Pure functions of their inputs, so the look
// at any hour can be checked without a scene.
#include <glm/glm.hpp>

#include "packages/sky/season.h"
#include "packages/sky/weather_presets.h"

namespace dm::sky {

struct SkyLook {
  glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels (unit)
  glm::vec3 lightColor{1.0f};
  float lightIntensity = 1.0f;
  bool moonlight = false;         // the light is the moon's
  glm::vec3 ambient{0.4f};        // from the sky, on upward-facing surfaces
  glm::vec3 groundAmbient{0.3f};  // bounce light, on downward-facing surfaces
  glm::vec3 zenith{0.3f, 0.5f, 0.8f};
  glm::vec3 horizon{0.7f, 0.8f, 0.9f};
  glm::vec3 ground{0.4f};
  glm::vec3 fogColor{0.7f};  // equal to the horizon, so distant land melts into the sky
  float fogDensity = 0.0015f;
  float sunDiscDegrees = 0.0f;
  float daylight = 1.0f;  // 0 at night .. 1 in full day
};

SkyLook ComputeSkyLook(float hours, Season season, const WeatherState& weather);

// A lightning flash of `strength` 0..1 over the look: a bright cold light
// from high above and a lit sky.
void AddLightningFlash(SkyLook& look, float strength);

}  // namespace dm::sky
