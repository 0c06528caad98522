#include "engine/physics/wheel_friction.h"

#include <algorithm>
#include <cmath>

namespace dm {
namespace {

// Cubic between (x0, y0) and (x1, y1): starts with slope s0, ends flat.
float Segment(float x, float x0, float y0, float x1, float y1, float s0) {
  const float w = x1 - x0;
  if (w <= 0.0f) return y1;
  const float t = (x - x0) / w;
  const float h00 = 2 * t * t * t - 3 * t * t + 1;
  const float h10 = t * t * t - 2 * t * t + t;
  const float h01 = -2 * t * t * t + 3 * t * t;
  return h00 * y0 + h10 * w * s0 + h01 * y1;
}

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::fabs(slip);
  float v;
  if (s < extremumSlip) {
    // Rising part: slope 1.5 * value / slip at the origin keeps the cubic
    // monotonic while the grip near zero slip stays firm.
    v = Segment(s, 0.0f, 0.0f, extremumSlip, extremumValue, 1.5f * extremumValue / extremumSlip);
  } else if (s < asymptoteSlip) {
    v = Segment(s, extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, 0.0f);
  } else {
    v = asymptoteValue;
  }
  return v * stiffness;
}

float WheelFrictionCurve::Peak() const { return std::max(extremumValue, asymptoteValue) * stiffness; }

}  // namespace dm
