// The camera rig: the chase view sits behind and above the truck and turns
// after it smoothly; the other views take their mounts' pose.
#include "packages/vehicle/vehicle_camera.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace dm::vehicle {
namespace {

TEST(VehicleCamera, ChaseFollowsBehindAndTurnsSmoothly) {
  Engine engine;
  World& w = engine.world();
  GameObject& truck = w.CreateObject("Truck");
  GameObject& rig = w.CreateObject("Rig");
  VehicleCamera& cam = rig.AddComponent<VehicleCamera>();
  cam.playerCar = &truck;
  int frame = 0;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.Frame(++frame / 60.0);
  };
  frames(1);
  // The truck looks along -z: the camera is at +z, above, looking at it.
  const glm::vec3 p = rig.transform().Position();
  EXPECT_NEAR(p.z, cam.distance, 1e-3f);
  EXPECT_NEAR(p.y, cam.height, 1e-3f);
  EXPECT_LT(rig.transform().Forward().z, -0.9f);
  // The truck turns 90 degrees left (to face -x): the view follows, not at once.
  truck.transform().SetLocalEulerAngles({0, 90, 0});
  frames(1);
  EXPECT_GT(rig.transform().Position().z, cam.distance * 0.8f);
  frames(300);
  EXPECT_NEAR(rig.transform().Position().x, cam.distance, 0.05f);
  // First person: the seat's pose.
  GameObject& seat = w.CreateObject("Seat", &truck.transform());
  seat.transform().SetLocalPosition({-0.5f, 2.8f, -1.0f});
  cam.firstPersonMount = &seat;
  cam.ChangeCamera();
  EXPECT_EQ(cam.cameraMode, CameraMode::FirstPerson);
  frames(1);
  EXPECT_NEAR(glm::distance(rig.transform().Position(), seat.transform().Position()), 0.0f, 1e-4f);
  cam.ChangeCamera();
  cam.ChangeCamera();
  EXPECT_EQ(cam.cameraMode, CameraMode::Chase);  // wraps
}

}  // namespace
}  // namespace dm::vehicle
