// The wheel collider on a 10 t four-wheel test vehicle: suspension rest
// height, driving, braking, steering and standing still.
#include <cmath>

#include "engine/physics/wheel_collider.h"
#include "tests/physics/physics_fixture.h"

namespace dm::test {
namespace {

// Each of the four wheels carries 10000 * 9.81 / 4 = 24525 N, which presses its spring in by about
// 0.123 m. That is well inside the 0.4 m of travel.
constexpr float kMass = 10000.0f;
constexpr float kSpring = 200000.0f;
constexpr float kTravel = 0.4f;
constexpr float kRadius = 0.5f;

class VehicleTest : public PhysicsTest {
 protected:
  // Chassis 2.5 x 1 x 6 m; wheel tops 0.2 m below its centre at the corners.
  void Build(float targetPosition = 0.0f) {
    Ground();
    // The wheel tops end up at y 1.0. A fully extended wheel hangs 0.4 m lower and has a radius of
    // 0.5 m, so the truck starts with its tyres 0.1 m above the ground and drops onto them.
    chassis = &Make("Truck", {0.0f, 1.2f, 0.0f});
    Box(*chassis, {2.5f, 1.0f, 6.0f});
    body = &Body(*chassis, kMass);
    body->angularDrag = 0.05f;
    // The order matters to the tests: forward is -z, so wheels 0 and 1 are the front pair and 2
    // and 3 the rear pair. Even indices are on the left.
    const glm::vec3 corners[] = {{-1.1f, -0.2f, -2.2f}, {1.1f, -0.2f, -2.2f}, {-1.1f, -0.2f, 2.2f}, {1.1f, -0.2f, 2.2f}};
    for (int i = 0; i < 4; ++i) {
      // The corners are in chassis space, so they are turned into world positions before the wheel
      // is made as a child of the chassis.
      GameObject& w = Make("Wheel" + std::to_string(i), chassis->transform().TransformPoint(corners[i]), &chassis->transform());
      WheelCollider& wc = w.AddComponent<WheelCollider>();
      wc.radius = kRadius;
      wc.suspensionDistance = kTravel;
      wc.mass = 80.0f;
      // The values are spring, damper and target position, in that order.
      wc.suspensionSpring = {kSpring, 20000.0f, targetPosition};
      wheels.push_back(&wc);
    }
  }
  float Speed() const { return glm::length(body->velocity()); }
  // The wheel's own transform marks the top of its travel and the world pose gives the wheel's
  // centre. A wheel hanging 0.4 m below the top gives 0, and one pushed right up to it gives 0.4.
  float Compression(const WheelCollider& w) const {
    glm::vec3 pos;
    glm::quat rot;
    w.GetWorldPose(pos, rot);
    return kTravel - glm::distance(w.transform().Position(), pos);
  }
  // The parameter is a plain function pointer, so only lambdas without captures can be passed.
  void ForEachWheel(void (*set)(WheelCollider&)) {
    for (WheelCollider* w : wheels) set(*w);
  }

  // These stay null or empty until Build runs, so each test has to call it first. The pointers do
  // not own what they point to.
  GameObject* chassis = nullptr;
  Rigidbody* body = nullptr;
  std::vector<WheelCollider*> wheels;
};

TEST(HeavyTruck, TwentyTonnesOnSixWheelsDrivesOverBumpsUpright) {
  Engine engine;
  PhysicsSystem physics;
  GameObject& ground = engine.world().CreateObject("Ground");
  auto& terrain = ground.AddComponent<TerrainCollider>();
  terrain.columns = 64;
  // The heights are stored row by row with x running fastest, 64 * 64 values in all, and form
  // bumps and dips of up to 0.25 m.
  for (int z = 0; z < 64; ++z)
    for (int x = 0; x < 64; ++x)
      terrain.heights.push_back(0.25f * std::sin(static_cast<float>(x) * 0.9f) * std::cos(static_cast<float>(z) * 0.7f));
  terrain.cellSize = 2.0f;
  GameObject& truck = engine.world().CreateObject("Truck");
  truck.transform().SetPosition({0.0f, 1.6f, 20.0f});
  truck.AddComponent<BoxCollider>().size = {2.5f, 1.2f, 8.0f};
  Rigidbody& rb = truck.AddComponent<Rigidbody>();
  rb.mass = 20000.0f;
  rb.SetCenterOfMass({0.0f, -0.3f, 0.0f});
  std::vector<WheelCollider*> wheels;
  // Three axles with two sides each make six wheels. The front axle is at z -3; only the two rear
  // axles are driven, so four wheels share the work.
  for (float z : {-3.0f, 1.8f, 3.2f})
    for (float side : {-1.0f, 1.0f}) {
      GameObject& w = engine.world().CreateObject("Wheel", &truck.transform());
      w.transform().SetLocalPosition({side * 1.05f, -0.4f, z});
      auto& wc = w.AddComponent<WheelCollider>();
      wc.radius = 0.55f;
      wc.suspensionDistance = 0.35f;
      wc.mass = 100.0f;
      wc.suspensionSpring = {300000.0f, 30000.0f, 0.3f};
      // Four wheels at 4000 Nm on a 0.55 m radius push with about 29 kN, at most 1.45 m/s² for 20
      // t. That leaves plenty in hand to cover 20 m within the 10 s run.
      if (z > 0.0f) wc.motorTorque = 4000.0f;
      wheels.push_back(&wc);
    }
  // The y part of the up vector is the cosine of the tilt. The lowest value of the whole run is
  // kept, so a lurch the truck recovers from counts too; 0.95 allows about 18 degrees.
  float lowestUp = 1.0f;
  for (int i = 0; i < 500; ++i) {
    physics.Step();
    lowestUp = std::min(lowestUp, truck.transform().Up().y);
  }
  EXPECT_GT(lowestUp, 0.95f) << "no rolling over or bucking";
  EXPECT_LT(truck.transform().Position().z, 0.0f) << "drove 20 m and more forward";
  EXPECT_GT(truck.transform().Position().y, 0.5f) << "still on its wheels";
  // On bumps a wheel may be off the ground at the last step, so four of the six are enough.
  int grounded = 0;
  for (WheelCollider* w : wheels) grounded += w->isGrounded() ? 1 : 0;
  EXPECT_GE(grounded, 4);
}

class RestHeightTest : public VehicleTest, public ::testing::WithParamInterface<float> {};

TEST_P(RestHeightTest, SpringCarriesTheWeightShareAtRest) {
  const float target = GetParam();
  Build(target);
  Steps(250);
  // The share is 24525 N. With target 0 the compression is 0.123 m; with 0.25 the spring's rest
  // point moves up by 0.25 * 0.4 = 0.1 m and the compression becomes 0.223 m.
  const float share = kMass * 9.81f / 4.0f;
  for (WheelCollider* w : wheels) {
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit)) << w->gameObject().name();
    EXPECT_NEAR(hit.force, share, 0.02f * share) << w->gameObject().name();
    // spring * (compression - target * travel) = weight share
    EXPECT_NEAR(Compression(*w), share / kSpring + target * kTravel, 0.005f) << w->gameObject().name();
    EXPECT_EQ(hit.collider, PhysicsTest::engine.world().FindObject("Ground")->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  }
  EXPECT_LT(Speed(), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, RestHeightTest, ::testing::Values(0.0f, 0.25f));

TEST_F(VehicleTest, MotorTorqueDrivesForwardAndBrakesStopIt) {
  Build();
  // The truck first settles on its springs for two seconds, so the drop does not mix with the
  // drive.
  Steps(100);
  // Four wheels at 3000 Nm on a 0.5 m radius give 24 kN, or about 2.4 m/s² for 10 t. Three seconds
  // of that reach roughly 7 m/s, less what spinning up the wheels costs.
  ForEachWheel([](WheelCollider& w) { w.motorTorque = 3000.0f; });
  Steps(150);
  const glm::vec3 v = body->velocity();
  EXPECT_LT(v.z, -5.0f) << "forward is -z";
  EXPECT_LT(std::fabs(v.x), 0.05f);
  EXPECT_GT(wheels[0]->rpm(), 90.0f) << "5 m/s on a 0.5 m wheel is about 95 rpm";
  ForEachWheel([](WheelCollider& w) {
    // The motor has to be cleared as well, since its torque stays set until changed and would work
    // against the brakes.
    w.motorTorque = 0.0f;
    w.brakeTorque = 12000.0f;
  });
  Steps(150);
  EXPECT_LT(Speed(), 0.02f);
  EXPECT_NEAR(wheels[0]->rpm(), 0.0f, 0.5f);
}

TEST_F(VehicleTest, SteeringRightTurnsRight) {
  Build();
  Steps(100);
  ForEachWheel([](WheelCollider& w) { w.motorTorque = 2000.0f; });
  wheels[0]->steerAngle = 20.0f;
  wheels[1]->steerAngle = 20.0f;
  Steps(150);
  EXPECT_LT(body->angularVelocity().y, -0.1f) << "turning right is clockwise seen from above";
  EXPECT_GT(chassis->transform().Position().x, 1.0f);
  WheelHit hit;
  // Wheel 2 is at the rear and is not steered, so its sideways slip comes from the truck's turning
  // alone.
  ASSERT_TRUE(wheels[2]->GetGroundHit(hit));
  EXPECT_GT(std::fabs(hit.sidewaysSlip), 1e-3f) << "cornering takes some slip";
}

struct StandCase {
  float brake;
  bool keepAwake;  // woken every step, so the wheels hold it rather than sleep
  float slopeDegrees;  // gravity tilted towards -z: parked facing uphill
};

// GoogleTest finds this overload through the type's namespace and uses it to describe the
// parameter of a failing case. Without it the struct would be printed as raw bytes.
void PrintTo(const StandCase& c, std::ostream* os) {
  *os << "brake " << c.brake << (c.keepAwake ? ", awake" : ", may sleep") << ", slope " << c.slopeDegrees;
}

class StandStillTest : public VehicleTest, public ::testing::WithParamInterface<StandCase> {};

TEST_P(StandStillTest, DoesNotCreepForAMinute) {
  Build();
  const StandCase c = GetParam();
  const float a = glm::radians(c.slopeDegrees);
  // Tilting gravity stands in for a sloping ground. At 8 degrees it becomes about (0, -9.71,
  // 1.37), a pull of some 13.7 kN towards the truck's rear, against brakes that can hold 4 * 5000
  // / 0.5 = 40 kN.
  Physics::SetGravity({0.0f, -9.81f * std::cos(a), 9.81f * std::sin(a)});
  for (WheelCollider* w : wheels) w->brakeTorque = c.brake;
  Steps(150);  // settle on the springs
  const glm::vec3 start = chassis->transform().Position();
  // The largest distance over all 3000 steps, or 60 s, is kept, so creeping away and back again
  // fails as well.
  float worst = 0.0f;
  for (int i = 0; i < 3000; ++i) {
    if (c.keepAwake) body->WakeUp();
    physics.Step();
    worst = std::max(worst, glm::distance(chassis->transform().Position(), start));
  }
  // Gravity is shared by all tests in the process, so it is put back before the checks.
  Physics::SetGravity({0.0f, -9.81f, 0.0f});
  EXPECT_LT(worst, 0.01f) << "brake " << c.brake << ", slope " << c.slopeDegrees;
  // Both sides are bools, so this asks for a sleeping body exactly when the case does not keep it
  // awake.
  EXPECT_NE(body->IsSleeping(), c.keepAwake);
}

INSTANTIATE_TEST_SUITE_P(Table, StandStillTest,
                         ::testing::Values(StandCase{5000.0f, false, 0.0f}, StandCase{0.0f, false, 0.0f},
                                           StandCase{5000.0f, true, 0.0f}, StandCase{0.0f, true, 0.0f},
                                           StandCase{5000.0f, true, 8.0f}));

TEST_F(VehicleTest, RollsDownASlopeWithoutBrakes) {
  Build();
  // 0.14 radians are about 8 degrees. The pull along the slope is about 1.37 m/s², so free wheels
  // could reach nearly 7 m/s in five seconds.
  Physics::SetGravity({0.0f, -9.81f * std::cos(0.14f), 9.81f * std::sin(0.14f)});
  Steps(250);
  Physics::SetGravity({0.0f, -9.81f, 0.0f});
  EXPECT_GT(body->velocity().z, 1.0f) << "free wheels roll backwards down an 8 degree slope";
}

}  // namespace
}  // namespace dm::test
