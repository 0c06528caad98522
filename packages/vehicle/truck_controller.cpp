/*
 * Drives a truck by turning the player's input into wheel torque, brake and steering, with lamps,
 * engine sounds, skid marks and spray following the result. Awake copies settings into the engine,
 * gearbox and wheel list, so they must be loaded before it runs. Update reads the input into in_
 * and refreshes what is seen and heard; FixedUpdate uses that stored input for the physics. Within
 * a step the order matters: speed, clutch, engine and gear come first, then ApplyGround sets the
 * tyre grip, and ApplyDriveAndBrakes relies on them all.
 */
#include "packages/vehicle/truck_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/graphics/terrain.h"
#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "packages/vehicle/audio_source_maker.h"
#include "packages/vehicle/ground_materials.h"
#include "packages/vehicle/skidmarks.h"
#include "packages/vehicle/vehicle_settings.h"

namespace dm::vehicle {

namespace {
// Null until a truck with canControl wakes while the place is free; SetAsPlayer replaces it at any
// time.
TruckController* gPlayer = nullptr;
constexpr float kMsToKmh = 3.6f;
}  // namespace

void TruckController::Register(TypeBuilder<TruckController>& t) {
  t.Field("wheelColliders", &TruckController::wheelColliders);
  t.Field("wheelModels", &TruckController::wheelModels);
  t.Field("steeringWheels", &TruckController::steeringWheels);
  t.Field("frontWheels", &TruckController::frontWheels);
  t.Field("maxEngineTorque", &TruckController::maxEngineTorque);
  t.Field("maxEngineRPM", &TruckController::maxEngineRPM);
  t.Field("minEngineRPM", &TruckController::minEngineRPM);
  t.Field("maxspeed", &TruckController::maxspeed);
  t.Field("brakeTorque", &TruckController::brakeTorque);
  t.Field("handbrakeTorque", &TruckController::handbrakeTorque);
  t.Field("maxSteerAngle", &TruckController::maxSteerAngle);
  t.Field("driveType", &TruckController::driveType);
  t.Field("frontAntiRollStiffness", &TruckController::frontAntiRollStiffness);
  t.Field("TCS", &TruckController::TCS);
  t.Field("TCSStrength", &TruckController::TCSStrength);
  t.Field("ABS", &TruckController::ABS);
  t.Field("ABSThreshold", &TruckController::ABSThreshold);
  t.Field("semiAutomaticGear", &TruckController::semiAutomaticGear);
  t.Field("engineStartDelay", &TruckController::engineStartDelay);
  t.Field("fuelTank", &TruckController::fuelTank);
  t.Field("fuelTankCapacity", &TruckController::fuelTankCapacity);
  t.Field("fuelConsumptionRate", &TruckController::fuelConsumptionRate);
  t.Field("useFuel", &TruckController::useFuel);
  t.Field("engineSoundMuted", &TruckController::engineSoundMuted);
  t.Field("gearRatios", &TruckController::gearRatios);
  t.Field("finalDriveRatio", &TruckController::finalDriveRatio);
  t.Field("brakeLights", &TruckController::brakeLights);
  t.Field("indicatorLeftLights", &TruckController::indicatorLeftLights);
  t.Field("indicatorRightLights", &TruckController::indicatorRightLights);
  t.Field("lowBeamLights", &TruckController::lowBeamLights);
  t.Field("highBeamLights", &TruckController::highBeamLights);
  t.Field("reverseLights", &TruckController::reverseLights);
  t.Field("lowBeamHeadLightsOn", &TruckController::lowBeamHeadLightsOn);
  t.Field("highBeamHeadLightsOn", &TruckController::highBeamHeadLightsOn);
  t.Field("canControl", &TruckController::canControl);
  t.Field("engineStartClip", &TruckController::engineStartClip);
  t.Field("engineIdleClip", &TruckController::engineIdleClip);
  t.Field("engineLoadClip", &TruckController::engineLoadClip);
  t.Field("exhaustSmoke", &TruckController::exhaustSmoke);
  t.Readout("speed", &TruckController::speed);
  t.Readout("engineRunning", &TruckController::engineRunning);
  t.Readout("engineRPM", &TruckController::engineRPM);
  t.Readout("currentGear", &TruckController::currentGear);
  t.Readout("direction", &TruckController::direction);
  t.Readout("TCSAct", &TruckController::TCSAct);
  t.Readout("indicatorsOn", &TruckController::indicatorsOn);
  t.Readout("ABSAct", &TruckController::ABSAct);
  t.Readout("distanceFromMark", &TruckController::distanceFromMark);
  t.Readout("position", &TruckController::position);
  t.Handler("MarkPosition", &TruckController::MarkPosition);
  t.Handler("StartEngine", &TruckController::StartEngine);
  t.Handler("StartEngineNow", &TruckController::StartEngineNow);
  t.Handler("KillEngine", &TruckController::KillEngine);
  t.Handler("SetIndicators", &TruckController::SetIndicators);
  t.Handler("SetDirection", &TruckController::SetDirection);
  t.Handler("ToggleLowBeam", &TruckController::ToggleLowBeam);
  t.Handler("ToggleHighBeam", &TruckController::ToggleHighBeam);
  t.Handler("SetAsPlayer", &TruckController::SetAsPlayer);
}

void RegisterTruckTypes() { TypeRegistry::Instance().Register<TruckController>(); }

TruckController* TruckController::ActivePlayer() { return gPlayer; }
void TruckController::SetAsPlayer() { gPlayer = this; }

// Builds the wheel list and copies the settings into the engine and gearbox once, so a later
// change to a field such as maxEngineTorque does not reach them from here.
void TruckController::Awake() {
  rigid_ = gameObject().GetComponent<Rigidbody>();
  wheels_.clear();
  for (size_t i = 0; i < wheelColliders.size(); ++i) {
    TruckWheel w;
    w.collider = wheelColliders[i];
    // The per-wheel lists may be shorter than wheelColliders. A missing model stays null, a
    // missing steering flag means no steering, and a missing front flag follows the steering one.
    w.model = i < wheelModels.size() ? wheelModels[i] : nullptr;
    w.steer = i < steeringWheels.size() && steeringWheels[i];
    w.front = i < frontWheels.size() ? frontWheels[i] : w.steer;
    w.handbrake = !w.front;
    // The collider's own values are kept as the base, because ApplyGround overwrites them each
    // step; scaling the live values instead would pile one ground's factor on another's.
    if (w.collider) {
      w.baseForwardStiffness = w.collider->forwardFriction.stiffness;
      w.baseSidewaysStiffness = w.collider->sidewaysFriction.stiffness;
      w.baseDamping = w.collider->wheelDampingRate;
    }
    // A wheel without a collider still takes its slot, so indices here match those of
    // wheelColliders, which GroundUnder depends on.
    wheels_.push_back(w);
  }
  engine_.maxTorque = maxEngineTorque;
  engine_.maxRpm = maxEngineRPM;
  engine_.idleRpm = minEngineRPM;
  engine_.startDelay = engineStartDelay;
  // An empty list leaves the gearbox its own ratios.
  gearbox_.forwardRatios = gearRatios.empty() ? gearbox_.forwardRatios : gearRatios;
  gearbox_.finalDrive = finalDriveRatio;
  gearbox_.semiAutomatic = semiAutomaticGear;
  // With the default 650 to 2500 rpm range, upshifts come at 1950 and downshifts at 1112.5. The
  // gap between them keeps the gearbox from hunting.
  gearbox_.upshiftRpm = maxEngineRPM * 0.78f;
  gearbox_.downshiftRpm = minEngineRPM + (maxEngineRPM - minEngineRPM) * 0.25f;
  // The handling preset scales the tyres' grip and sets the aids.
  float forwardGrip = 1.0f, sidewaysGrip = 1.0f;
  // A preset may overwrite the truck's own TCS and ABS fields; Custom leaves both the fields and
  // the grip as they were set.
  switch (VehicleSettings::Instance().behaviorType) {
    case BehaviorType::Simulator:
      TCS = ABS = false;
      break;
    case BehaviorType::Racing:
      forwardGrip = sidewaysGrip = 1.15f;
      break;
    case BehaviorType::SemiArcade:
      sidewaysGrip = 1.1f;
      break;
    case BehaviorType::Drift:
      sidewaysGrip = 0.75f;
      TCS = false;
      break;
    case BehaviorType::Fun:
      forwardGrip = sidewaysGrip = 1.3f;
      break;
    case BehaviorType::Custom:
      break;
  }
  // The grip factor goes into the base values, which ApplyGround multiplies by the ground's, so
  // the preset holds on every surface.
  for (TruckWheel& w : wheels_) {
    w.baseForwardStiffness *= forwardGrip;
    w.baseSidewaysStiffness *= sidewaysGrip;
  }
  // Engine sounds: an idle and a load loop, mixed by rpm and throttle; the
  // skid loop; dust and mud thrown up by slipping wheels.
  GameObject& self = gameObject();
  idleSound_ =
      engineIdleClip ? CreateAudioSource(self, "EngineIdle", 6, 120, 0, engineIdleClip, true, false, true) : nullptr;
  loadSound_ =
      engineLoadClip ? CreateAudioSource(self, "EngineLoad", 6, 120, 0, engineLoadClip, true, false, true) : nullptr;
  startSound_ = engineStartClip ? CreateAudioSource(self, "EngineStart", 6, 120, 1, engineStartClip, false, false, true)
                                : nullptr;
  // Made without a clip: ApplyGround puts in the one that belongs to the ground being skidded on.
  skidSound_ = CreateAudioSource(self, "Skid", 5, 80, 0, nullptr, true, false, true);
  if (!VehicleSettings::Instance().dontUseAnyParticleEffects) {
    // Builds a child emitter that gives off nothing by itself; ApplyGround moves it to a slipping
    // wheel and calls Emit. Its particles grow to three times their size while fading out.
    auto spray = [this](const char* name, glm::vec4 color, float size, float gravity) {
      GameObject& go = World::Current().CreateObject(name, &transform());
      ParticleSystem& p = go.AddComponent<ParticleSystem>();
      p.playOnAwake = false;
      p.emissionEnabled = false;
      p.startLifetime = 1.2f;
      p.startSpeed = 2.0f;
      p.coneAngle = 40.0f;
      p.startSize = size;
      p.endSize = size * 3.0f;
      p.startColor = color;
      p.endColor = glm::vec4(glm::vec3(color), 0.0f);
      p.gravityModifier = gravity;
      p.maxParticles = 300;
      return &p;
    };
    dust_ = spray("Dust", {0.62f, 0.55f, 0.42f, 0.5f}, 0.5f, -0.02f);
    mud_ = spray("MudSpray", {0.25f, 0.18f, 0.1f, 0.9f}, 0.18f, 1.0f);
  }
  if (!gPlayer && canControl) gPlayer = this;
  // Called last, so the hook finds the wheels, engine and sounds ready; it has to be set before
  // Awake to be heard.
  if (onCreated) onCreated();
}

// Until this is called the mark is the world origin, and distanceFromMark measures from there.
void TruckController::MarkPosition() { mark_ = transform().Position(); }
float TruckController::distanceFromMark() const { return glm::distance(transform().Position(), mark_); }
glm::vec3 TruckController::position() const { return transform().Position(); }

void TruckController::OnDestroy() {
  // Another truck may have become the player's since, and its claim must survive this one's end.
  if (gPlayer == this) gPlayer = nullptr;
}

void TruckController::Start() { firstFrame_ = true; }

void TruckController::StartEngine() {
  // A second call while the engine is starting or running does nothing, so the delay and the start
  // sound are not begun again. FixedUpdate carries the sequence on through UpdateStart.
  if (engine_.state() != EngineState::Off) return;
  engine_.BeginStart();
  if (startSound_) {
    startSound_->volume = 1.0f;
    startSound_->Play();
  }
  if (onStartSequence) onStartSequence();
}

// Skips the start sound and onStartSequence, and calls onImmediateStart instead.
void TruckController::StartEngineNow() {
  engine_.StartNow();
  if (onImmediateStart) onImmediateStart();
}

void TruckController::KillEngine() {
  engine_.Stop();
  if (onStop) onStop();
}

void TruckController::SetDirection(int newDirection) {
  // Forward and reverse change only at a crawl, as in a real gearbox.
  if (std::abs(speed_) < 3.0f) gearbox_.SetDirection(newDirection);
}

void TruckController::SetIndicators(int state) {
  const auto s = static_cast<IndicatorState>(std::clamp(state, 0, 3));
  // A change of state starts the blink afresh, while setting the same state again leaves its
  // rhythm alone. Values outside 0 to 3 are brought to the nearest end.
  if (s != indicators_.state) indicators_.timer = 0.0f;
  indicators_.state = s;
}

void TruckController::Update() {
  if (firstFrame_) {
    firstFrame_ = false;
    if (onFirstFrame) onFirstFrame();
  }
  // Without control the input falls back to a default DriverInput, so the last pedal positions do
  // not stay applied.
  in_ = canControl ? input_.Read(Time::DeltaTime()) : DriverInput{};
  if (canControl) {
    if (Input::GetKeyDown(Key::E)) {
      if (engineRunning() || engineStarting())
        KillEngine();
      else
        StartEngine();
    }
    if (Input::GetKeyDown(Key::R)) SetDirection(direction() > 0 ? -1 : 1);
    if (Input::GetKeyDown(Key::L)) ToggleLowBeam();
    if (Input::GetKeyDown(Key::K)) ToggleHighBeam();
    // Pressing the key of the side already blinking turns it off; pressing the other side's key
    // switches straight over.
    if (Input::GetKeyDown(Key::Q)) SetIndicators(indicatorsOn() == IndicatorState::Left ? 0 : 1);
    if (Input::GetKeyDown(Key::Z)) SetIndicators(indicatorsOn() == IndicatorState::Right ? 0 : 2);
    if (Input::GetKeyDown(Key::X)) SetIndicators(indicatorsOn() == IndicatorState::All ? 0 : 3);
  }
  indicators_.Update(Time::DeltaTime());
  // Runs before the lamps, so a light switched by the hook shows in the same frame.
  if (onEachFrame) onEachFrame();
  UpdateLamps();
  UpdateVisualWheels();
  UpdateEngineSound();
}

void TruckController::FixedUpdate() {
  const float dt = Time::DeltaTime();
  engine_.UpdateStart(dt);
  if (rigid_) {
    const glm::vec3 v = rigid_->velocity();
    // Only motion along the truck's nose counts: a sideways slide adds nothing, and rolling
    // backwards gives a negative speed. 10 m/s forward reads as 36 km/h.
    speed_ = glm::dot(v, transform().Forward()) * kMsToKmh;
  }
  // The driveline: engine speed from the powered wheels through the gearbox.
  float wheelRpm = 0.0f;
  int powered = 0;
  for (const TruckWheel& w : wheels_)
    if (w.collider && w.powered && w.collider->isGrounded()) {
      wheelRpm += w.collider->rpm();
      ++powered;
    }
  // Wheels in the air are left out, and with none on the ground the speed stays 0. In forward gear
  // an average of 60 rpm through a ratio of 10 makes 600 driveline rpm, while an average of -20
  // counts as 0.
  if (powered > 0) wheelRpm /= static_cast<float>(powered);
  // Wheels turning against the gear (rolling back) cannot spin the engine
  // backwards: the clutch slips and the engine keeps its own speed.
  const float drivelineRpm =
      std::max(0.0f, wheelRpm * static_cast<float>(gearbox_.direction())) * std::abs(gearbox_.Ratio());
  // The clutch closes as the truck moves off, and opens for shifts and when pressed.
  const float moveOff = std::clamp((engine_.rpm() - engine_.idleRpm) / 400.0f + std::abs(speed_) / 8.0f, 0.0f, 1.0f);
  // At 100 rpm over idle and 2 km/h, moveOff is 0.25 + 0.25 = 0.5, and a half-pressed clutch pedal
  // brings that to 0.25. At 0, as during a shift, the engine is uncoupled below and no torque
  // reaches the wheels.
  clutch_ = gearbox_.shifting() ? 0.0f : moveOff * (1.0f - std::clamp(in_.clutch, 0.0f, 1.0f));
  if (onAfterClutch) onAfterClutch();
  float throttle = in_.throttle;
  if (onReadFuelInput && !onReadFuelInput()) throttle = 0.0f;
  if (std::abs(speed_) >= maxspeed) throttle = 0.0f;  // the limiter
  engine_.Rev(throttle, dt);
  if (clutch_ > 0.0f) engine_.Couple(drivelineRpm, clutch_, dt);
  // Shifting follows the road speed (the gearbox's output), so a spinning
  // wheel does not shift the truck up.
  float radius = 0.5f;
  for (const TruckWheel& w : wheels_)
    if (w.collider) radius = w.collider->radius;
  // From km/h to wheel turns per minute, then through the gear: 36 km/h on a 0.5 m wheel is about
  // 191 rpm, or 1910 at a ratio of 10.
  const float roadRpm = std::abs(speed_) / 3.6f / (6.2831853f * radius) * 60.0f * std::abs(gearbox_.Ratio());
  // Idle speed is the floor, since the engine does not drop to zero rpm when the truck stands
  // still.
  gearbox_.Update(std::max(roadRpm, engine_.idleRpm), throttle, dt);
  // Must come before the drive step, whose traction limit reads the stiffness set here.
  ApplyGround();
  ApplyDriveAndBrakes(dt);
}

// Gives each grounded wheel the grip and damping of what it stands on, then leaves marks or spray
// where it slips past that ground's threshold, and picks the one skid sound.
void TruckController::ApplyGround() {
  const GroundMaterials& table = GroundMaterials::Instance();
  const GroundMaterialEntry* loudest = nullptr;
  float loudestSlip = 0.0f;
  for (TruckWheel& w : wheels_) {
    if (!w.collider) continue;
    WheelHit hit;
    if (!w.collider->GetGroundHit(hit) || !hit.collider) {
      // In the air the ground name is emptied, but the collider keeps the stiffness and damping of
      // its last contact.
      w.ground.clear();
      continue;
    }
    const Terrain* terrain = hit.collider->gameObject().GetComponent<Terrain>();
    const GroundMaterialEntry& g = table.ForGround(hit.collider->material.get(), terrain, hit.point);
    w.ground = g.name;
    w.collider->forwardFriction.stiffness = w.baseForwardStiffness * g.forwardStiffness;
    w.collider->sidewaysFriction.stiffness = w.baseSidewaysStiffness * g.sidewaysStiffness;
    w.collider->wheelDampingRate = w.baseDamping + g.damp;
    // The larger of the two slips decides, so a locked wheel and a sideways slide both count.
    const float slip = std::max(std::abs(hit.forwardSlip), std::abs(hit.sidewaysSlip));
    if (slip > g.slip && slip > loudestSlip) {
      loudest = &g;
      loudestSlip = slip;
    }
    // Marks on hard ground, dust or mud thrown up on soft ground.
    if (slip > g.slip && g.particles.empty() && !VehicleSettings::Instance().dontUseSkidmarks) {
      // A mark starts at strength 0.3 right at the threshold and is full once the slip is 0.7
      // above it.
      const int mark =
          Skidmarks::Instance().AddSkidMark(hit.point, hit.normal, std::min(1.0f, slip - g.slip + 0.3f), w.lastSkid);
      // A result of -1 means the point was too near the last one; keeping the old index lets the
      // strip go on from there.
      if (mark >= 0) w.lastSkid = mark;
    } else {
      w.lastSkid = -1;
    }
    // Both emitters are null when particle effects are turned off, which the test below covers.
    ParticleSystem* spray = g.particles == "mud" ? mud_ : g.particles == "dust" ? dust_ : nullptr;
    if (spray && slip > g.slip) {
      spray->transform().SetPosition(hit.point + hit.normal * 0.2f);
      // The count is cut to a whole number: a slip of 0.8 gives 1 + 1 = 2 particles for this step.
      spray->Emit(1 + static_cast<int>(slip * 2.0f));
    }
  }
  // One skid sound for the truck: the ground under the wheel that slips most.
  if (!skidSound_) return;
  if (loudest && loudest->skidSound) {
    // Stopping on a change of clip makes the isPlaying test below start the new one.
    if (skidSound_->clip != loudest->skidSound) {
      skidSound_->clip = loudest->skidSound;
      skidSound_->Stop();
    }
    // Silent at the threshold and at full volume 0.5 above it, so 0.3 above gives 0.6.
    skidSound_->volume = std::clamp((loudestSlip - loudest->slip) * 2.0f, 0.0f, 1.0f);
    if (!skidSound_->isPlaying()) skidSound_->Play();
    skidSound_->Apply();
  } else if (skidSound_->isPlaying()) {
    skidSound_->Stop();
  }
}

std::string TruckController::GroundUnder(int index) const {
  return index >= 0 && static_cast<size_t>(index) < wheels_.size() ? wheels_[static_cast<size_t>(index)].ground
                                                                   : std::string();
}

void TruckController::ApplyDriveAndBrakes(float dt) {
  (void)dt;
  // Copied every step, so the aids can be switched or tuned while driving.
  aids_.tcs = TCS;
  aids_.tcsStrength = TCSStrength;
  aids_.abs = ABS;
  aids_.absThreshold = ABSThreshold;
  int frontCount = 0, rearCount = 0;
  for (const TruckWheel& w : wheels_) (w.front ? frontCount : rearCount) += 1;
  const auto type = static_cast<DriveType>(std::clamp(driveType, 0, 3));
  const float forward = in_.throttle;
  // The clutch scales the torque, and at top speed the throttle counts as zero, which leaves
  // whatever the engine gives off the pedal.
  float engineTorque = engine_.Torque(std::abs(speed_) >= maxspeed ? 0.0f : forward) * clutch_;
  // Engine braking only holds the truck back while it rolls the way it is
  // geared; it never pushes a standing or rolling-back truck.
  if (engineTorque < 0.0f && speed_ * static_cast<float>(gearbox_.direction()) < 1.0f) engineTorque = 0.0f;
  // Boost (Shift) gives the engine a quarter more for as long as it is held.
  const float boost = in_.boost && engineTorque > 0.0f ? 1.25f : 1.0f;
  // 1000 Nm with boost through a ratio of 10 makes 12500 Nm, to be split among the wheels; reverse
  // turns the sign.
  const float axleTorque = engineTorque * boost * gearbox_.Ratio();  // signed by direction
  const bool slow = std::abs(speed_) < 2.0f;
  const float brakePedal = in_.brake;
  // At 45 km/h the lock is halved, so the default 32 degrees becomes 16; at 90 km/h it is a third.
  const float steerScale = 1.0f / (1.0f + std::abs(speed_) / 45.0f);  // less lock at speed
  for (TruckWheel& w : wheels_) {
    if (!w.collider) continue;
    WheelHit hit;
    const bool grounded = w.collider->GetGroundHit(hit);
    const float share = WheelTorqueShare(type, w.front, frontCount, rearCount);
    const float traction = grounded ? aids_.TractionFactor(hit.forwardSlip) : 1.0f;
    float motor = axleTorque * share * traction;
    if (TCS && grounded) {
      // Traction control also keeps the drive within what the tyre can put
      // down: its load times its peak grip, with a margin the strength sets.
      const WheelFrictionCurve& f = w.collider->forwardFriction;
      const float grip = hit.force * f.extremumValue * f.stiffness * w.collider->radius;
      // Full strength caps the drive at the tyre's grip and zero strength at twice that; the
      // default 0.7 allows 1.3 times.
      const float cap = grip * (1.0f + (1.0f - std::clamp(TCSStrength, 0.0f, 1.0f)));
      if (std::abs(motor) > cap) aids_.tcsActive = true;
      motor = std::clamp(motor, -cap, cap);
    }
    w.collider->motorTorque = motor;
    float brake = brakeTorque * std::clamp(brakePedal, 0.0f, 1.0f);
    brake *= grounded ? aids_.BrakeFactor(hit.forwardSlip, brake > 0.0f) : 1.0f;
    // The larger torque wins rather than the sum. Coming after the anti-lock factor, the hand
    // brake can still lock its wheels.
    if (w.handbrake) brake = std::max(brake, handbrakeTorque * std::clamp(in_.handbrake, 0.0f, 1.0f));
    // A hold when the truck stands without throttle, so that it never creeps
    // (rolling resistance is the wheel collider's own).
    if (slow && in_.throttle < 0.05f && std::abs(speed_) < 1.5f) brake = std::max(brake, brakeTorque * 0.3f);
    w.collider->brakeTorque = brake;
    if (w.steer) w.collider->steerAngle = in_.steer * maxSteerAngle * steerScale;
  }
  // Front anti-roll: pushes the more compressed side's load across.
  if (rigid_ && frontAntiRollStiffness > 0.0f) {
    TruckWheel* left = nullptr;
    TruckWheel* right = nullptr;
    for (TruckWheel& w : wheels_)
      if (w.front && w.collider) (w.collider->transform().LocalPosition().x < 0 ? left : right) = &w;
    WheelHit hl, hr;
    if (left && right) {
      const bool gl = left->collider->GetGroundHit(hl), gr = right->collider->GetGroundHit(hr);
      const auto travel = [](const WheelCollider& c, const WheelHit& h, bool g) {
        // A wheel off the ground counts as fully extended.
        if (!g) return 1.0f;
        // Measures along the wheel's up axis how far the spring is let out: 0 is fully compressed,
        // 1 fully extended.
        const float d = glm::dot(c.transform().Position() - h.point, c.transform().Up()) - c.radius;
        return std::clamp(d / std::max(0.01f, c.suspensionDistance), 0.0f, 1.0f);
      };
      // With left at 0.2 and right at 0.6, the default 8000 gives -3200: the compressed left side
      // is pushed up by 3200 N and the right side down by as much, which counters the roll.
      const float anti = (travel(*left->collider, hl, gl) - travel(*right->collider, hr, gr)) * frontAntiRollStiffness;
      const glm::vec3 up = transform().Up();
      // Each force needs its own wheel on the ground, so with one wheel lifted only the other side
      // is pushed.
      if (gl) rigid_->AddForceAtPosition(-up * anti, left->collider->transform().Position());
      if (gr) rigid_->AddForceAtPosition(up * anti, right->collider->transform().Position());
    }
  }
}

void TruckController::UpdateLamps() {
  // Only the brake pedal lights these lamps; a light touch up to 5 percent and the hand brake do
  // not.
  const bool braking = in_.brake > 0.05f;
  auto show = [](GameObject* group, bool on) {
    // SetActive is called only on a change, not every frame, and a group that was not set is
    // skipped.
    if (group && group->activeSelf() != on) group->SetActive(on);
  };
  show(brakeLights, braking);
  show(reverseLights, gearbox_.direction() < 0);
  show(indicatorLeftLights, indicators_.leftOn());
  show(indicatorRightLights, indicators_.rightOn());
  show(lowBeamLights, lowBeamHeadLightsOn);
  show(highBeamLights, highBeamHeadLightsOn);
}

void TruckController::UpdateVisualWheels() {
  for (TruckWheel& w : wheels_) {
    if (!w.collider || !w.model) continue;
    glm::vec3 pos;
    glm::quat rot;
    // The pose comes from the collider after suspension, steering and spin, so the model needs no
    // motion of its own.
    w.collider->GetWorldPose(pos, rot);
    w.model->transform().SetPosition(pos);
    w.model->transform().SetRotation(rot);
  }
}

void TruckController::UpdateEngineSound() {
  // Places the engine speed between idle and maximum: 1575 rpm in the default range gives 0.5. The
  // floor of 1 avoids a division by zero when both limits are equal.
  const float k =
      std::clamp((engine_.rpm() - engine_.idleRpm) / std::max(1.0f, engine_.maxRpm - engine_.idleRpm), 0.0f, 1.0f);
  const bool on = engine_.running() && !engineSoundMuted;
  // Load crossfades the two loops: the idle loop falls from 0.8 to 0.24 at full throttle while the
  // load loop rises from 0 to 0.9. Both rise in pitch with k.
  const float load = std::clamp(in_.throttle, 0.0f, 1.0f);
  auto set = [&](AudioSource* s, float volume, float pitch) {
    if (!s) return;
    s->volume = volume;
    s->pitch = pitch;
    // Play is called only on a stopped source, so the loop does not restart each frame; muting or
    // stopping the engine ends it.
    if (on && !s->isPlaying()) s->Play();
    if (!on && s->isPlaying()) s->Stop();
    s->Apply();
  };
  if (exhaustSmoke) {
    exhaustSmoke->emissionEnabled = engine_.running();
    // The rate runs from 4 without throttle to 30 at full throttle and top rpm. Smoke follows the
    // engine even when its sound is muted.
    exhaustSmoke->rateOverTime = 4.0f + 20.0f * load * (0.3f + k);
  }
  set(idleSound_, (1.0f - load * 0.7f) * 0.8f, 0.8f + k * 0.9f);
  set(loadSound_, load * 0.9f, 0.75f + k * 0.8f);
}

}  // namespace dm::vehicle
