#pragma once
// Render settings and the quality levels that bundle them (see README.md for the table).

#include <string>

namespace dm {

enum class ShadowQuality { Off, Low, Medium, High };

struct RenderSettings {
  ShadowQuality shadows = ShadowQuality::Medium;
  bool softShadows = true;       // PCF over a 3x3 footprint with filtered compares
  int msaa = 4;                  // 0 (off), 2, 4 or 8; clamped to what the driver offers
  float shadowDistance = 80.0f;  // metres from the main camera covered by the shadow map
                                 // (<= 0: up to the camera's far plane)
  bool specular = true;          // sun highlight; off gives plain diffuse shading
  bool particles = true;
  // The visual extras of the game's "Effects" and "TextureQuality" settings.
  float particleDensity = 1.0f;  // share of each particle system's particles drawn, 0..1
  bool postEffects = false;      // a gentle screen vignette with a light warm grade, under the UI
  bool halfTextures = false;     // file and model textures are uploaded at half width and height
};

inline constexpr int kQualityLevelCount = 5;

// Level 0 is the lowest (no shadows, no MSAA, diffuse only); out-of-range levels are clamped.
RenderSettings QualityLevel(int level);
int ShadowMapSize(ShadowQuality quality);  // 0 for Off
const char* ShadowQualityName(ShadowQuality quality);
// "off", "low", "medium", "high" -> quality; false when the text is none of these.
bool ParseShadowQuality(const std::string& text, ShadowQuality* out);

}  // namespace dm
