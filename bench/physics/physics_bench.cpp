// One physics step of a 12 t six-wheel truck driving in circles on a
// 256 x 256 heightfield: with our WheelCollider through the PhysicsSystem,
// and with Bullet's own ray-cast vehicle on the same terrain, in the same
// run. The goal is ours <= 1.5x Bullet's; "x_bullet" on our line is the ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace {

constexpr int kGrid = 256;
constexpr float kMass = 12000.0f;
constexpr float kRadius = 0.55f;
constexpr float kTravel = 0.35f;
constexpr float kSpring = 170000.0f;
constexpr float kDamper = 15000.0f;
constexpr float kSteerDegrees = 15.0f;
constexpr float kMotor = 900.0f;
// Wheel tops in the chassis frame: front axle steers, the two rear ones drive.
const float kWheelX = 1.05f, kWheelY = -0.4f;
// Just the front axle has a negative z, and both benchmarks use that sign to tell steered wheels
// from driven ones.
const float kWheelZ[3] = {-3.0f, 1.8f, 3.2f};

// Nanoseconds per step from the Bullet benchmark, kept for the truck benchmark to divide by. Zero
// means Bullet has not run, and then no ratio is reported.
double gBulletNs = 0.0;

// Row by row, indexed z * kGrid + x. Sine times cosine stays within -1 and 1, so the heights stay
// within 2.0 - 1.5 = 0.5 and 2.0 + 1.5 = 3.5, the bounds handed to Bullet's terrain shape.
std::vector<float> Heights() {
  std::vector<float> h(static_cast<size_t>(kGrid * kGrid));
  for (int z = 0; z < kGrid; ++z)
    for (int x = 0; x < kGrid; ++x)
      h[static_cast<size_t>(z * kGrid + x)] =
          2.0f + 1.5f * std::sin(static_cast<float>(x) * 0.07f) * std::cos(static_cast<float>(z) * 0.05f);
  return h;
}

// Times the loop with its own clock as well, because the ratio between the two benchmarks needs
// the time per step as a plain number in the counters. The 200 warm-up steps come before the clock
// starts.
template <class Step>
void Run(benchmark::State& state, Step step) {
  for (int i = 0; i < 200; ++i) step();  // settle and get moving
  const auto begin = std::chrono::steady_clock::now();
  int64_t n = 0;
  for (auto _ : state) {
    step();
    ++n;
  }
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
  state.counters["ns_per_step"] = n ? ns / static_cast<double>(n) : 0.0;

}

void BM_BulletRaycastVehicle(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  std::vector<float> heights = Heights();
  // The shape reads the samples through this pointer and does not copy them, so heights must
  // outlive the terrain.
  btHeightfieldTerrainShape terrain(kGrid, kGrid, heights.data(), 1.0f, 0.5f, 3.5f, 1, PHY_FLOAT, false);
  // Bullet's vehicle ray caster only counts hits on rigid bodies: a static one.
  btRigidBody::btRigidBodyConstructionInfo groundInfo(0.0f, nullptr, &terrain);
  // Bullet centres a heightfield on the middle of its height range, (0.5 + 3.5) / 2 = 2.0. Raising
  // the body by 2.0 puts each sample back at its own height.
  groundInfo.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(0, 2.0f, 0));
  btRigidBody ground(groundInfo);
  world.addRigidBody(&ground);

  // Bullet takes half extents: this is the same 2.5 x 1.2 x 8.0 box that the other benchmark gives
  // its BoxCollider.
  btBoxShape box(btVector3(1.25f, 0.6f, 4.0f));
  btVector3 inertia;
  box.calculateLocalInertia(kMass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &box, inertia);
  info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(0, 5.5f, 0));
  btRigidBody chassis(info);
  // A chassis that Bullet put to sleep would make the steps cheaper and spoil the comparison.
  chassis.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&chassis);

  btVehicleRaycaster* caster = new btDefaultVehicleRaycaster(&world);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = kSpring / (kMass / 6.0f);
  tuning.m_suspensionDamping = 2.0f;
  tuning.m_suspensionCompression = 1.5f;
  tuning.m_maxSuspensionTravelCm = kTravel * 100.0f;
  tuning.m_maxSuspensionForce = 1.0e6f;
  tuning.m_frictionSlip = 1.2f;
  btRaycastVehicle vehicle(tuning, &chassis, caster);
  // Axis indices for right, up and forward: x, y and z.
  vehicle.setCoordinateSystem(0, 1, 2);
  for (float z : kWheelZ)
    for (float side : {-1.0f, 1.0f})
      // Bullet's vehicle drives along +z: the same truck, mirrored.
      vehicle.addWheel(btVector3(side * kWheelX, kWheelY, -z), btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, kRadius,
                       tuning, z < 0.0f);
  world.addAction(&vehicle);
  for (int i = 0; i < vehicle.getNumWheels(); ++i) {
    // Bullet takes a driving force at the wheel's rim, not a torque, so the torque is divided by
    // the radius: 900 / 0.55 is about 1636 per driven wheel.
    if (vehicle.getWheelInfo(i).m_bIsFrontWheel) vehicle.setSteeringValue(btRadians(kSteerDegrees), i);
    else vehicle.applyEngineForce(kMotor / kRadius, i);
  }
  // With zero substeps Bullet advances by exactly the time passed, so each call is one 0.02 s
  // step.
  Run(state, [&] { world.stepSimulation(0.02f, 0, 0.02f); });
  gBulletNs = state.counters["ns_per_step"];
  // The vehicle and the bodies are locals declared after the world and so destroyed before it.
  // They must leave the world first, or its destructor would reach dead objects.
  world.removeAction(&vehicle);
  delete caster;
  world.removeRigidBody(&chassis);
  world.removeRigidBody(&ground);
}

void BM_WheelColliderTruck(benchmark::State& state) {
  dm::Engine engine;
  dm::PhysicsSystem physics;
  dm::World& world = engine.world();
  dm::GameObject& ground = world.CreateObject("Ground");
  auto& tc = ground.AddComponent<dm::TerrainCollider>();
  tc.heights = Heights();
  tc.columns = kGrid;
  tc.cellSize = 1.0f;
  dm::GameObject& truck = world.CreateObject("Truck");
  truck.transform().SetPosition({0.0f, 5.5f, 0.0f});
  truck.AddComponent<dm::BoxCollider>().size = {2.5f, 1.2f, 8.0f};
  dm::Rigidbody& rb = truck.AddComponent<dm::Rigidbody>();
  rb.mass = kMass;
  for (float z : kWheelZ)
    for (float side : {-1.0f, 1.0f}) {
      dm::GameObject& w = world.CreateObject("Wheel", &truck.transform());
      w.transform().SetLocalPosition({side * kWheelX, kWheelY, z});
      auto& wc = w.AddComponent<dm::WheelCollider>();
      wc.radius = kRadius;
      wc.suspensionDistance = kTravel;
      wc.suspensionSpring = {kSpring, kDamper, 0.0f};
      wc.mass = 90.0f;
      if (z < 0.0f) wc.steerAngle = kSteerDegrees;  // forward is -z: the front axle
      else wc.motorTorque = kMotor;
    }
  Run(state, [&] { physics.Step(); });
  // The ratio of the two times: 30000 ns here against 20000 ns for Bullet gives 1.5, the limit of
  // the goal.
  if (gBulletNs > 0.0) state.counters["x_bullet"] = state.counters["ns_per_step"] / gBulletNs;
}

// Benchmarks run in the order they are registered. Bullet's must stay first, since the truck
// benchmark reads gBulletNs.
BENCHMARK(BM_BulletRaycastVehicle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WheelColliderTruck)->Unit(benchmark::kMicrosecond);

}  // namespace
