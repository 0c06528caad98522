#pragma once
// The truck: engine, gearbox, brakes, steering and driving aids working the
// wheel colliders of its Rigidbody, with fuel, indicators, six light groups
// and engine sounds. Game code runs inside it through the hooks below.
//
// Each physics step: the start sequence advances; the engine's speed comes
// from the powered wheels through the gearbox and clutch; drive torque goes
// to the powered wheels (traction control easing spinning ones), brakes to
// all (anti-lock easing locking ones), the hand brake to the rear; the
// driving direction is chosen by SetDirection (R on the keyboard), and the
// gearbox shifts within it. Above the top speed the throttle is cut. Each frame the input is read, the lamps and visual
// wheels follow.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/type_registry.h"
#include "engine/graphics/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "packages/vehicle/drivetrain.h"
#include "packages/vehicle/vehicle_input.h"

namespace dm::vehicle {

// One wheel of the truck: its collider, what it does, its visual model.
struct TruckWheel {
  WheelCollider* collider = nullptr;
  float baseForwardStiffness = 1.0f, baseSidewaysStiffness = 1.0f, baseDamping = 0.25f;
  std::string ground;  // the ground kind under it, by the ground table
  int lastSkid = -1;   // the wheel's last skid mark, -1 when not skidding
  GameObject* model = nullptr;
  bool steer = false;      // turns with the steering (front axles)
  bool powered = true;     // takes drive torque (by the drive type's axles)
  bool handbrake = false;  // held by the hand brake (rear axles)
  bool front = false;      // on a front axle, for the drive type
};

class TruckController : public Component {
  DM_COMPONENT(TruckController)
 public:
  static void Register(TypeBuilder<TruckController>& t);

  // Set in the truck resource.
  std::vector<WheelCollider*> wheelColliders;
  std::vector<GameObject*> wheelModels;  // same order; may be shorter
  std::vector<bool> steeringWheels;      // per wheel collider
  std::vector<bool> frontWheels;         // per wheel collider (the rest are rear)
  float maxEngineTorque = 1500.0f;
  float maxEngineRPM = 2500.0f;
  float minEngineRPM = 650.0f;
  float maxspeed = 95.0f;       // km/h, the limiter
  float brakeTorque = 9000.0f;  // newton-metres per wheel at full brake
  float handbrakeTorque = 20000.0f;
  float maxSteerAngle = 32.0f;             // degrees at a standstill; less at speed
  int driveType = 1;                       // 0 front, 1 rear, 2 all-wheel, 3 biased
  float frontAntiRollStiffness = 8000.0f;  // newtons per metre of compression difference
  bool TCS = true;
  float TCSStrength = 0.7f;
  bool ABS = true;
  float ABSThreshold = 0.35f;
  bool semiAutomaticGear = true;
  float engineStartDelay = 1.2f;
  float fuelTank = 300.0f;  // litres
  float fuelTankCapacity = 300.0f;
  float fuelConsumptionRate = 1.0f;
  bool useFuel = false;
  bool engineSoundMuted = false;
  std::vector<float> gearRatios{9.0f, 6.2f, 4.4f, 3.2f, 2.4f, 1.8f, 1.35f, 1.0f};
  float finalDriveRatio = 4.1f;
  // The six light groups: objects whose lamps show while the group is on.
  GameObject* brakeLights = nullptr;
  GameObject* indicatorLeftLights = nullptr;
  GameObject* indicatorRightLights = nullptr;
  GameObject* lowBeamLights = nullptr;
  GameObject* highBeamLights = nullptr;
  GameObject* reverseLights = nullptr;
  bool lowBeamHeadLightsOn = false;
  bool highBeamHeadLightsOn = false;
  bool canControl = true;  // the player drives it
  AudioClipPtr engineStartClip, engineIdleClip, engineLoadClip;
  ParticleSystem* exhaustSmoke = nullptr;  // smokes while the engine runs, more under load

  // Hooks for the game's own code inside the truck.
  std::function<void()> onCreated, onFirstFrame, onEachFrame, onAfterClutch, onStartSequence, onImmediateStart, onStop;
  // Asked each time the engine reads its fuel input; false cuts it (an empty tank).
  std::function<bool()> onReadFuelInput;

  // Readouts.
  float speed() const { return speed_; }  // km/h, signed by the driving direction
  bool engineRunning() const { return engine_.running(); }
  bool engineStarting() const { return engine_.state() == EngineState::Starting; }
  float engineRPM() const { return engine_.rpm(); }
  int currentGear() const { return gearbox_.currentGear(); }
  int direction() const { return gearbox_.direction(); }
  bool TCSAct() const { return aids_.tcsActive; }
  bool ABSAct() const { return aids_.absActive; }
  IndicatorState indicatorsOn() const { return indicators_.state; }
  Indicators& indicators() { return indicators_; }
  Gearbox& gearbox() { return gearbox_; }
  Rigidbody* rigid() const { return rigid_; }
  VehicleInput& input() { return input_; }
  const DriverInput& driverInput() const { return in_; }
  float clutchInput() const { return clutch_; }
  // For tests and tools: how far the truck is from where MarkPosition found it.
  void MarkPosition();
  float distanceFromMark() const;
  glm::vec3 position() const;
  // The ground kind under wheel `index` ("" in the air).
  std::string GroundUnder(int index) const;

  // Engine.
  void StartEngine();     // the start sequence: the start sound, then running after the delay
  void StartEngineNow();  // running at once
  void KillEngine();
  void SetIndicators(int state);     // 0 off, 1 left, 2 right, 3 all
  void SetDirection(int direction);  // +1 forward, -1 reverse; only at a crawl
  void ToggleLowBeam() { lowBeamHeadLightsOn = !lowBeamHeadLightsOn; }
  void ToggleHighBeam() { highBeamHeadLightsOn = !highBeamHeadLightsOn; }

  // The truck the player drives (the last one set as the player's).
  static TruckController* ActivePlayer();
  void SetAsPlayer();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void ApplyDriveAndBrakes(float dt);
  void UpdateLamps();
  void UpdateVisualWheels();
  void UpdateEngineSound();
  void ApplyGround();
  std::vector<TruckWheel> wheels_;
  EngineModel engine_;
  Gearbox gearbox_;
  Indicators indicators_;
  DrivingAids aids_;
  VehicleInput input_;
  DriverInput in_;
  Rigidbody* rigid_ = nullptr;
  float speed_ = 0.0f;
  float clutch_ = 0.0f;
  AudioSource* idleSound_ = nullptr;
  AudioSource* loadSound_ = nullptr;
  AudioSource* startSound_ = nullptr;
  AudioSource* skidSound_ = nullptr;
  ParticleSystem* dust_ = nullptr;
  ParticleSystem* mud_ = nullptr;
  bool firstFrame_ = true;
  glm::vec3 mark_{0.0f};
};

void RegisterTruckTypes();

}  // namespace dm::vehicle
