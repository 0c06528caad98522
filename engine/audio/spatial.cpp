/*
 * Turns a source's distance and direction into one gain per ear. SpatialGains measures the offset
 * from the listener, takes a level from DistanceAttenuation and a left/right split from PanGains,
 * then mixes their product with the flat 2D gain.
 */
#include "engine/audio/spatial.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace dm::audio_detail {

float DistanceAttenuation(float distance, float minDistance, float maxDistance, AudioRolloff rolloff) {
  const float minD = std::max(minDistance, 1e-3f);
  // Forcing minD above zero and maxD up to minD means the linear division below only runs with
  // minD < distance < maxD, so its divisor is positive.
  const float maxD = std::max(maxDistance, minD);
  if (!std::isfinite(distance)) return 0.0f;
  if (distance <= minD) return 1.0f;
  if (rolloff == AudioRolloff::Linear) {
    if (distance >= maxD) return 0.0f;
    return 1.0f - (distance - minD) / (maxD - minD);
  }
  return minD / std::min(distance, maxD);
}

StereoGain PanGains(float pan) {
  if (!std::isfinite(pan)) return {};
  const float p = std::clamp(pan, -1.0f, 1.0f);
  // Pan 0 gives pi/4 and a far gain of 1; 0.5 gives about 0.54; 1 gives pi/2 and about 0.
  const float angle = (std::abs(p) + 1.0f) * (std::numbers::pi_v<float> / 4.0f);
  const float far = std::numbers::sqrt2_v<float> * std::cos(angle);
  return p >= 0.0f ? StereoGain{far, 1.0f} : StereoGain{1.0f, far};
}

StereoGain SpatialGains(const ListenerPose& listener, const SpatialParams& source) {
  const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  // Leaves before position is read, so a 2D source keeps full level wherever it is.
  if (!(blend > 0.0f)) return {};
  const glm::vec3 offset = source.position - listener.position;
  const float distance = glm::length(offset);
  if (!std::isfinite(distance)) return {0.0f, 0.0f};
  const float attenuation = DistanceAttenuation(distance, source.minDistance, source.maxDistance, source.rolloff);
  // Very close sources have no meaningful direction; keep them centred.
  const float pan = distance > 1e-4f ? glm::dot(offset / distance, listener.right) : 0.0f;
  const StereoGain panned = PanGains(pan);
  return {1.0f + (attenuation * panned.left - 1.0f) * blend, 1.0f + (attenuation * panned.right - 1.0f) * blend};
}

}  // namespace dm::audio_detail
