#pragma once
// The tyre friction curve of a wheel: force factor as a function of slip.
// From (0, 0) it rises along a smooth cubic (zero slope at the extremum) to
// (extremumSlip, extremumValue), then falls (or rises) along a second smooth
// cubic to (asymptoteSlip, asymptoteValue) and stays flat beyond. The result
// is multiplied by stiffness; the force is that factor times the wheel load.
// Negative slips mirror the curve.
namespace dm {

struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;

  float Evaluate(float slip) const;
  // The highest factor anywhere on the curve (stiffness included).
  float Peak() const;
};

}  // namespace dm
