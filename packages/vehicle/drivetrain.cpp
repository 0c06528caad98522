/*
 * Models engine, gearbox, indicators, driving aids and torque split as plain state advanced by the
 * caller's time steps. Engine speed comes from the start sequence, from free revving or from the
 * driveline through the clutch, and Torque reads it through the curve. The gearbox turns that
 * speed into shifts and runs a timer while one is under way. The aids and the wheel share return
 * factors between 0 and 1.
 */
#include "packages/vehicle/drivetrain.h"

#include <cmath>

namespace dm::vehicle {

// Points must be in rising rpm order. With the default points, 850 rpm lies halfway between 600
// and 1100 and gives 0.725. An empty curve gives full torque at any speed.
float TorqueCurve::At(float rpm) const {
  if (points.empty()) return 1.0f;
  if (rpm <= points.front()[0]) return points.front()[1];
  for (size_t i = 1; i < points.size(); ++i)
    if (rpm <= points[i][0]) {
      const float t = (rpm - points[i - 1][0]) / std::max(1.0f, points[i][0] - points[i - 1][0]);
      return points[i - 1][1] + (points[i][1] - points[i - 1][1]) * t;
    }
  return points.back()[1];
}

void EngineModel::BeginStart() {
  if (state_ != EngineState::Off) return;
  state_ = EngineState::Starting;
  startTimer_ = 0.0f;
}

void EngineModel::StartNow() {
  state_ = EngineState::Running;
  // An engine still spinning down above idle keeps its speed.
  rpm_ = std::max(rpm_, idleRpm);
}

void EngineModel::Stop() {
  state_ = EngineState::Off;
  startTimer_ = 0.0f;
}

bool EngineModel::UpdateStart(float dt) {
  if (state_ != EngineState::Starting) return false;
  startTimer_ += dt;
  // With the defaults, 0.6 s into the start gives 650 * 0.3 * 0.5 = 97.5 rpm; StartNow then lifts
  // it to idle. The 0.01 floor allows a delay of zero.
  rpm_ = idleRpm * 0.3f * std::min(1.0f, startTimer_ / std::max(0.01f, startDelay));  // the starter cranks
  if (startTimer_ < startDelay) return false;
  StartNow();
  return true;
}

float EngineModel::Torque(float throttle) const {
  if (!running()) return 0.0f;
  throttle = std::clamp(throttle, 0.0f, 1.0f);
  // Above the limiter no fuel; off throttle the engine brakes with its friction.
  const float drive = rpm_ >= maxRpm ? 0.0f : maxTorque * curve.At(rpm_) * throttle;
  // Fades out as the throttle opens. With the defaults, 1250 rpm and no throttle give 120 * 0.5,
  // so the result is -60 N m.
  const float braking = frictionTorque * (rpm_ / maxRpm) * (1.0f - throttle);
  return drive - braking;
}

void EngineModel::Rev(float throttle, float dt) {
  if (!running()) {
    rpm_ = std::max(0.0f, rpm_ - 3000.0f * dt);  // spins down
    return;
  }
  const float target = idleRpm + (maxRpm - idleRpm) * std::clamp(throttle, 0.0f, 1.0f);
  // A first-order response whose speed follows torque over inertia.
  const float rate = maxTorque / inertia * 0.9f;  // rpm per second at most
  // The defaults give a rate of 1125 rpm per second, so a 0.02 s step moves the speed by at most
  // 22.5 rpm and cannot overshoot the target.
  const float step = std::clamp(target - rpm_, -rate * dt, rate * dt);
  rpm_ = std::clamp(rpm_ + step, idleRpm, maxRpm * 1.02f);
}

void EngineModel::Couple(float drivelineRpm, float clutch, float dt) {
  if (!running()) {
    rpm_ = std::max(0.0f, std::abs(drivelineRpm) * clutch);
    return;
  }
  const float coupled = std::clamp(std::abs(drivelineRpm), idleRpm, maxRpm * 1.02f);
  // The clutch blends between the free-revving speed and the driveline's.
  const float k = std::clamp(clutch, 0.0f, 1.0f);
  // The squared term makes a full clutch lock within one step, whatever dt is. Half a clutch at
  // 0.02 s closes 0.12 + 0.25 = 37% of the gap, and an open one leaves the speed alone.
  const float blended = rpm_ + (coupled - rpm_) * std::min(1.0f, k * 12.0f * dt + k * k);
  rpm_ = std::clamp(blended, idleRpm, maxRpm * 1.02f);
}

// Reverse has one ratio and ignores the gear; its negative sign carries the direction.
// forwardRatios must hold at least one entry for the clamp and the index.
float Gearbox::RatioOf(int gear) const {
  if (direction_ < 0) return -reverseRatio * finalDrive;
  gear = std::clamp(gear, 0, GearCount() - 1);
  return forwardRatios[static_cast<size_t>(gear)] * finalDrive;
}

float Gearbox::Ratio() const { return RatioOf(gear_); }

void Gearbox::SetDirection(int direction) {
  const int d = direction < 0 ? -1 : 1;
  if (d == direction_) return;
  direction_ = d;
  gear_ = 0;
  // Set here and not through ShiftTo, which would skip the shift time when the gear is already 0.
  shiftTimer_ = shiftTime;
}

void Gearbox::ShiftTo(int gear) {
  const int g = direction_ < 0 ? 0 : std::clamp(gear, 0, GearCount() - 1);
  if (g == gear_) return;
  gear_ = g;
  shiftTimer_ = shiftTime;
}

void Gearbox::Update(float engineRpm, float throttle, float dt) {
  if (shiftTimer_ > 0.0f) {
    shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
    return;  // no new shift while one is under way
  }
  if (!semiAutomatic || direction_ < 0) return;
  // The throttle test prevents upshifts while coasting.
  if (engineRpm > upshiftRpm && gear_ + 1 < GearCount() && throttle > 0.05f) {
    ShiftTo(gear_ + 1);
  } else if (gear_ > 0) {
    // Down when the next gear down would still be under the upshift point.
    const float lower = engineRpm * RatioOf(gear_ - 1) / RatioOf(gear_);
    // With the default ratios, gear 2 at 1000 rpm would turn at 1000 * 6.2 / 4.4 = 1409 rpm in
    // gear 1, under the 1805 limit, so it shifts down. The 5% margin avoids an immediate shift
    // back up.
    if (engineRpm < downshiftRpm && lower < upshiftRpm * 0.95f) ShiftTo(gear_ - 1);
  }
}

void Indicators::Update(float dt) {
  if (state == IndicatorState::Off) {
    timer = 0.0f;
    return;
  }
  timer += dt;
  // Keeping the remainder holds the rhythm: 0.85 s in a 0.8 s period becomes 0.05 s.
  if (timer >= period) timer = std::fmod(timer, period);
}

float DrivingAids::TractionFactor(float forwardSlip, float threshold) {
  if (!tcs || std::abs(forwardSlip) <= threshold) {
    tcsActive = false;
    return 1.0f;
  }
  tcsActive = true;
  // The cut grows from the threshold and is full at twice that slip. At slip 0.45, threshold 0.3
  // and strength 0.7, the factor is 1 - 0.7 * 0.5 = 0.65.
  const float over = std::min(1.0f, (std::abs(forwardSlip) - threshold) / std::max(0.05f, threshold));
  return 1.0f - std::clamp(tcsStrength, 0.0f, 1.0f) * over;
}

float DrivingAids::BrakeFactor(float forwardSlip, bool braking) {
  if (!abs || !braking || std::abs(forwardSlip) <= absThreshold) {
    absActive = false;
    return 1.0f;
  }
  absActive = true;
  return 0.25f;  // pulse the brake down while the wheel would lock
}

float WheelTorqueShare(DriveType type, bool frontAxle, int frontWheels, int rearWheels, float bias) {
  frontWheels = std::max(frontWheels, 0);
  rearWheels = std::max(rearWheels, 0);
  switch (type) {
    case DriveType::Front:
      return frontAxle && frontWheels > 0 ? 1.0f / static_cast<float>(frontWheels) : 0.0f;
    case DriveType::Rear:
      return !frontAxle && rearWheels > 0 ? 1.0f / static_cast<float>(rearWheels) : 0.0f;
    case DriveType::AllWheel: {
      const int all = frontWheels + rearWheels;
      return all > 0 ? 1.0f / static_cast<float>(all) : 0.0f;
    }
    case DriveType::Biased: {
      // With one axle empty, its part of the bias would reach no wheel, so the torque is split
      // evenly instead.
      if (frontWheels == 0 || rearWheels == 0)
        return WheelTorqueShare(DriveType::AllWheel, frontAxle, frontWheels, rearWheels);
      const float b = std::clamp(bias, 0.0f, 1.0f);
      // The shares of all wheels add up to 1: bias 0.7 with 2 front and 4 rear wheels gives 0.15
      // per front and 0.175 per rear wheel.
      return frontAxle ? (1.0f - b) / static_cast<float>(frontWheels) : b / static_cast<float>(rearWheels);
    }
  }
  return 0.0f;
}

}  // namespace dm::vehicle
