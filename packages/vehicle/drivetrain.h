#pragma once
// The truck's drivetrain as small parts with no physics in them: the engine
// (torque curve, speed, start sequence), the gearbox (ratios, driving
// direction, automatic shifting within a direction), the clutch, the
// indicators and the driving aids. The truck controller feeds them the
// wheels' state each physics step and applies what they give back.
// Units: rpm, newton-metres, seconds, km/h.
#include <algorithm>
#include <array>
#include <vector>

namespace dm::vehicle {

// Torque over engine speed: points (rpm, fraction of the peak torque),
// linear in between, flat beyond the ends.
struct TorqueCurve {
  std::vector<std::array<float, 2>> points{
      {{600, 0.55f}, {1100, 0.9f}, {1400, 1.0f}, {1800, 0.97f}, {2200, 0.82f}, {2600, 0.6f}}};
  float At(float rpm) const;
};

enum class EngineState { Off, Starting, Running };

class EngineModel {
 public:
  float idleRpm = 650.0f;
  float maxRpm = 2500.0f;         // the limiter cuts fuel above this
  float maxTorque = 1500.0f;      // N m at the curve's peak
  float inertia = 1.2f;           // kg m^2 of the crank and flywheel
  float frictionTorque = 120.0f;  // N m engine braking at full speed, off throttle
  float startDelay = 1.2f;        // seconds from the starter to running
  TorqueCurve curve;

  EngineState state() const { return state_; }
  bool running() const { return state_ == EngineState::Running; }
  float rpm() const { return rpm_; }

  // Starts the starter (ends in Running after startDelay) or runs at once.
  void BeginStart();
  void StartNow();
  void Stop();
  // Advances the start sequence; true when it just reached Running.
  bool UpdateStart(float dt);

  // Engine torque at the current speed for this throttle (0..1), the
  // limiter and engine braking included; 0 when not running.
  float Torque(float throttle) const;
  // Free revving (clutch open): the speed follows throttle and inertia.
  void Rev(float throttle, float dt);
  // Coupled: the speed is the driveline's (clamped to idle..limiter + a margin).
  void Couple(float drivelineRpm, float clutch, float dt);

 private:
  EngineState state_ = EngineState::Off;
  float startTimer_ = 0.0f;
  float rpm_ = 0.0f;
};

// Forward gears and one reverse; direction +1 forward, -1 reverse.
class Gearbox {
 public:
  std::vector<float> forwardRatios{9.0f, 6.2f, 4.4f, 3.2f, 2.4f, 1.8f, 1.35f, 1.0f};
  float reverseRatio = 8.0f;
  float finalDrive = 4.1f;
  float upshiftRpm = 1900.0f;
  float downshiftRpm = 1050.0f;
  float shiftTime = 0.45f;  // seconds the clutch is open for a shift
  bool semiAutomatic = true;

  int currentGear() const { return gear_; }  // 0-based within the direction
  int direction() const { return direction_; }
  bool shifting() const { return shiftTimer_ > 0.0f; }
  // Overall ratio engine : wheels for the current gear, signed by direction.
  float Ratio() const;
  float RatioOf(int gear) const;
  int GearCount() const { return static_cast<int>(forwardRatios.size()); }

  // A new direction starts in first gear (asks for the clutch to open).
  void SetDirection(int direction);
  void ShiftTo(int gear);
  // Picks the gear for the engine speed (the semi-automatic mode); call
  // every step with the engine rpm the current gear gives and the throttle.
  void Update(float engineRpm, float throttle, float dt);

 private:
  int gear_ = 0;
  int direction_ = 1;
  float shiftTimer_ = 0.0f;
};

// The blinking of the indicators: on for half a period, off for the other.
enum class IndicatorState { Off, Left, Right, All };

class Indicators {
 public:
  float period = 0.8f;  // seconds for one on-off cycle
  IndicatorState state = IndicatorState::Off;
  float timer = 0.0f;  // the game resets it to restart a cycle
  void Update(float dt);
  bool lampOn() const { return state != IndicatorState::Off && timer < period * 0.5f; }
  bool leftOn() const { return lampOn() && (state == IndicatorState::Left || state == IndicatorState::All); }
  bool rightOn() const { return lampOn() && (state == IndicatorState::Right || state == IndicatorState::All); }
};

// Traction control: cuts drive torque on a wheel whose forward slip passes
// the threshold; anti-lock braking: eases the brake off a locking wheel.
struct DrivingAids {
  bool tcs = true;
  float tcsStrength = 0.7f;  // 0..1: how much of the torque a spinning wheel loses
  bool abs = true;
  float absThreshold = 0.35f;  // forward slip magnitude counted as locking
  bool tcsActive = false;
  bool absActive = false;
  float TractionFactor(float forwardSlip, float threshold = 0.3f);
  float BrakeFactor(float forwardSlip, bool braking);
};

// How drive torque divides between the axles: front 0, rear 1, all-wheel 2,
// biased 3 (all wheels, `bias` of it to the rear).
enum class DriveType { Front = 0, Rear = 1, AllWheel = 2, Biased = 3 };
// Share of the total drive torque for one wheel on a powered axle.
float WheelTorqueShare(DriveType type, bool frontAxle, int frontWheels, int rearWheels, float bias = 0.7f);

}  // namespace dm::vehicle
