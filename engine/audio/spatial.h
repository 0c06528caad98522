#pragma once
// Internal: distance attenuation and stereo panning for 3D sources. Pure
// functions so they can be checked without a device.

#include <glm/vec3.hpp>

#include "engine/audio/audio_types.h"

namespace dm::audio_detail {

struct StereoGain {
  float left = 1.0f;
  float right = 1.0f;
};

// Where the listener is and which way its right ear points (unit length).
struct ListenerPose {
  glm::vec3 position{0.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
};

// 1 inside minDistance; beyond it Linear falls to 0 at maxDistance, Inverse
// is minDistance / distance with distance clamped to maxDistance.
float DistanceAttenuation(float distance, float minDistance, float maxDistance, AudioRolloff rolloff);

// pan -1 = hard left, 0 = centre (both ears at full level), +1 = hard right.
// The near ear stays at 1 and the far ear follows a quarter cosine, so a
// centred 3D source is exactly as loud as a 2D one.
StereoGain PanGains(float pan);

struct SpatialParams {
  glm::vec3 position{0.0f};
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioRolloff rolloff = AudioRolloff::Inverse;
  float spatialBlend = 0.0f;  // 0 = 2D (position ignored), 1 = fully 3D
};

// Per-ear gain from distance and direction, blended with the flat 2D gain
// (1, 1) by spatialBlend. Non-finite input gives silence, not NaN.
StereoGain SpatialGains(const ListenerPose& listener, const SpatialParams& source);

}  // namespace dm::audio_detail
