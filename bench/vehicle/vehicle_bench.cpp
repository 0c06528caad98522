// A full frame of the VehicleTest world with the player's truck driving:
// physics (terrain, six-wheel truck, parked trucks, crates), the truck
// controller, the camera rig and the sky, without rendering.
#include <benchmark/benchmark.h>

#include "engine/app/app.h"
#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/data/scene_file.h"
#include "engine/physics/physics_system.h"
#include "game/game_types.h"
#include "packages/vehicle/truck_controller.h"

namespace dm {
namespace {

void BM_VehicleTestFrame(benchmark::State& state) {
  Engine engine;
  PhysicsSystem physics;
  engine.AddSystem(physics);
  RegisterEngineTypes();
  game::RegisterGameTypes();
  std::string error;
  if (!LoadSceneFile(engine.world(), Assets::ScenePath("VehicleTest"), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  double now = 0.0;
  for (int i = 0; i < 60; ++i) engine.Frame(now += 1.0 / 60.0);  // settle
  vehicle::TruckController* truck = vehicle::TruckController::ActivePlayer();
  if (!truck) {
    state.SkipWithError("no player truck");
    return;
  }
  truck->StartEngineNow();
  vehicle::DriverInput in;
  in.throttle = 0.6f;
  in.steer = 0.1f;
  truck->input().SetOverride(in);
  for (auto _ : state) engine.Frame(now += 1.0 / 60.0);
  engine.RemoveSystem(physics);
}
BENCHMARK(BM_VehicleTestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dm

BENCHMARK_MAIN();
