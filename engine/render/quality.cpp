/*
 * Turns a quality level number into a set of render settings, and maps each shadow quality to a
 * shadow map size and to the name its text form is parsed against.
 */
#include "engine/render/quality.h"

#include <algorithm>

namespace dm {

// The lists fill the first six fields by position, so reordering RenderSettings changes every
// level; the remaining fields keep their struct defaults. Level 9 clamps to 4 and lands in
// default.
RenderSettings QualityLevel(int level) {
  level = std::clamp(level, 0, kQualityLevelCount - 1);
  RenderSettings s;
  switch (level) {
    case 0:
      s = {ShadowQuality::Off, false, 0, 50.0f, false, true};
      break;
    case 1:
      s = {ShadowQuality::Low, false, 0, 50.0f, true, true};
      break;
    case 2:
      s = {ShadowQuality::Medium, true, 2, 70.0f, true, true};
      break;
    case 3:
      s = {ShadowQuality::Medium, true, 4, 90.0f, true, true};
      break;
    default:
      s = {ShadowQuality::High, true, 8, 120.0f, true, true};
      break;
  }
  return s;
}

int ShadowMapSize(ShadowQuality q) {
  switch (q) {
    case ShadowQuality::Low:
      return 1024;
    case ShadowQuality::Medium:
      return 2048;
    case ShadowQuality::High:
      return 4096;
    default:
      return 0;
  }
}

const char* ShadowQualityName(ShadowQuality q) {
  switch (q) {
    case ShadowQuality::Low:
      return "low";
    case ShadowQuality::Medium:
      return "medium";
    case ShadowQuality::High:
      return "high";
    default:
      return "off";
  }
}

// Matches against ShadowQualityName, so both directions share one spelling. Case matters, and *out
// is left untouched on failure.
bool ParseShadowQuality(const std::string& text, ShadowQuality* out) {
  for (ShadowQuality q : {ShadowQuality::Off, ShadowQuality::Low, ShadowQuality::Medium, ShadowQuality::High})
    if (text == ShadowQualityName(q)) {
      *out = q;
      return true;
    }
  return false;
}

}  // namespace dm
