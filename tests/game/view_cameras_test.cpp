// The mini-map follower, the turning camera and the orbit camera, and the
// smoothing they share.
#include "game/world/view_cameras.h"

#include <gtest/gtest.h>

#include "engine/core/smoothing.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "tests/game/game_fixture.h"

namespace dm::test {
namespace {

using game::CameraMouseDrag;
using game::CameraRotate;
using game::MiniMapFollower;

// SmoothDamp keeps its speed in v between calls, so v starts at zero for each case and is carried
// through all 300 steps, 6 s at 0.02 s each.
TEST(Smoothing, ReachesTheGoalWithoutPassingIt) {
  struct Case {
    float from, to, time;
  };
  // The cases cover rising, falling, already at the goal, and a smoothing time of zero, which must
  // still give a finite result.
  for (const Case& c : {Case{0, 10, 0.05f}, Case{10, -3, 0.3f}, Case{5, 5, 0.1f}, Case{0, 1, 0.0f}}) {
    float v = 0, x = c.from;
    for (int i = 0; i < 300; ++i) {
      x = SmoothDamp(x, c.to, v, c.time, 0.02f);
      if (c.to >= c.from) {
        EXPECT_LE(x, c.to + 1e-5f);
      }
      // The case from 5 to 5 meets both conditions, so it is held to within 1e-5 of the goal on
      // either side.
      if (c.to <= c.from) {
        EXPECT_GE(x, c.to - 1e-5f);
      }
    }
    EXPECT_NEAR(x, c.to, 1e-3f);
  }
  glm::vec3 v{0.0f};
  glm::vec3 p = SmoothDamp(glm::vec3(0), glm::vec3(10, 0, 0), v, 0.05f, 0.02f);
  EXPECT_GT(p.x, 0.0f);
  EXPECT_LT(p.x, 10.0f);
  EXPECT_FLOAT_EQ(Clamp(5, 10, 0), 10.0f);  // the lower bound first
  // Lerp limits its factor to 1: unlimited, 2 + (4 - 2) * 1.5 would give 5.
  EXPECT_FLOAT_EQ(Lerp(2, 4, 1.5f), 4.0f);
}

class ViewCameraTest : public GameTest {
 protected:
  void SetUp() override {
    // Input state is shared by the whole process, so it is cleared here to keep a button held by
    // an earlier test out of this one.
    GameTest::SetUp();
    Input::Reset();
  }
};

TEST_F(ViewCameraTest, MiniMapPresetsCycleAndTheFollowerTracksTheTruck) {
  World& w = engine.world();
  MiniMapFollower& f = w.CreateObject("Follower").AddComponent<MiniMapFollower>();
  GameObject& cam = w.CreateObject("MiniMapCamera");
  auto anchor = [&](const char* name, float y) {
    GameObject& a = w.CreateObject(name);
    a.transform().SetLocalPosition({0, y, 0});
    return &a;
  };
  f.MiniMapCamera = &cam;
  f.MiniMapFar = anchor("Far", 100);
  f.MiniMapNear = anchor("Near", 20);
  f.MiniMapTop = anchor("Top", 60);
  GameObject& truck = w.CreateObject("Truck");
  truck.transform().SetLocalPosition({12, 3, -40});
  truck.transform().SetLocalEulerAngles({0, 35, 0});
  f.SetPlayer(&truck);  // the first call shows "Top"
  EXPECT_EQ(f.MiniMapCameraPosition, "Top");
  EXPECT_FLOAT_EQ(cam.transform().Position().y, 60.0f);
  f.SetMiniMapPos();
  f.SetMiniMapPos();
  f.SetMiniMapPos();
  EXPECT_EQ(f.MiniMapCameraPosition, "Top");  // three calls come back
  // A preset name that SetMiniMapPos doesn't know is left as it is, so the cycle doesn't restart
  // from it.
  f.MiniMapCameraPosition = "Sideways";
  f.SetMiniMapPos();
  EXPECT_EQ(f.MiniMapCameraPosition, "Sideways");
  // The distance is taken along world z, not along the truck's heading: z is -40 - 5 = -45 and x
  // stays 12 although the truck is turned by 35 degrees. The follower copies that turn as its own
  // yaw.
  f.Distance_Between_Player_And_Follower = 5;
  Frames();
  const glm::vec3 p = f.transform().Position();
  EXPECT_FLOAT_EQ(p.x, 12.0f);
  EXPECT_FLOAT_EQ(p.y, 46.1f);
  EXPECT_FLOAT_EQ(p.z, -45.0f);
  EXPECT_NEAR(f.transform().LocalEulerAngles().y, 35.0f, 1e-3f);
}

TEST_F(ViewCameraTest, TheTurningCameraCirclesItsVehicle) {
  World& w = engine.world();
  GameObject& truck = w.CreateObject("Truck");
  truck.transform().SetLocalPosition({5, 0, 5});
  CameraRotate& r = w.CreateObject("Camera").AddComponent<CameraRotate>();
  r.transform().SetLocalPosition({5, 2, 15});
  r.vehicleRoot = &truck;
  r.x = 1.0f;
  Frames(90);  // 89 turns after the first frame's Start, 1 degree each
  // The camera starts at an offset of (0, 2, 10) from the truck. Circling must keep the radius of
  // 10 and the height of 2; after 89 degrees |x| is 10 * sin(89) = 9.998. The absolute value
  // leaves the direction of turning open.
  const glm::vec3 off = r.transform().Position() - glm::vec3(5, 0, 5);
  EXPECT_NEAR(glm::length(glm::vec2(off.x, off.z)), 10.0f, 1e-3f);
  EXPECT_NEAR(off.y, 2.0f, 1e-4f);
  EXPECT_NEAR(std::abs(off.x), 10.0f, 0.2f);  // about a quarter turn
}

TEST_F(ViewCameraTest, TheOrbitCameraClampsPitchIgnoresTinyZoomAndNeedsATarget) {
  PhysicsSystem physics;
  engine.AddSystem(physics);
  World& w = engine.world();
  GameObject& truck = w.CreateObject("Truck");
  CameraMouseDrag& c = w.CreateObject("Orbit").AddComponent<CameraMouseDrag>();
  c.distance = 20;  // clamped to 13 at start
  Frames(2);
  EXPECT_FLOAT_EQ(c.distance, 13.0f);
  EXPECT_FLOAT_EQ(c.mouseX, -158.0f);
  EXPECT_EQ(c.transform().Position(), glm::vec3(0.0f));  // no target: nothing moves
  c.target = &truck;
  Frames(2);
  EXPECT_NEAR(glm::distance(c.transform().Position(), truck.transform().Position()), 13.0f, 0.01f);
  // The starting pitch of 7 degrees looks down on the truck from above.
  EXPECT_NEAR(c.transform().Position().y, 13.0f * std::sin(glm::radians(7.0f)), 0.01f);
  EXPECT_LT(c.transform().Forward().y, 0.0f);
  // Dragging far downwards raises the camera: the pitch stops at 80; the yaw is never limited.
  Input::Feed(MouseButtonEvent{MouseButton::Left, true, 100, 100, 1});
  for (int i = 0; i < 10; ++i) {
    Input::BeginFrame();
    Input::Feed(MouseMoveEvent{100, 100, 300, 100});
    // FixedUpdate is called directly, so each fed mouse move is handled by exactly one step,
    // whatever the frame timing.
    c.FixedUpdate();
  }
  EXPECT_FLOAT_EQ(c.mouseY, 80.0f);
  EXPECT_GT(c.mouseX, 200.0f);
  c.FixedUpdate();
  // At a pitch of 80 the height is 13 * sin(80) = 12.8.
  EXPECT_GT(c.transform().Position().y, 12.0f);  // nearly overhead
  struct Case {
    float angle, expected;
  };
  // Whole turns are taken off before the limits apply: 725 - 720 = 5 lies inside them, while -400
  // + 360 = -40 lands on the lower one.
  for (const Case& k : {Case{100, 80}, Case{-400, -40}, Case{725, 5}, Case{-20, -20}})
    EXPECT_FLOAT_EQ(CameraMouseDrag::ClampAngle(k.angle, -40, 80), k.expected) << k.angle;
  // This releases the left button, so the zoom steps below don't go on dragging.
  Input::Reset();
  const float before = c.desiredDistance;
  Input::Feed(MouseWheelEvent{0, 0.15f});  // 0.015 on the axis: inside the dead band
  c.FixedUpdate();
  EXPECT_FLOAT_EQ(c.desiredDistance, before);
  // A new input frame drops the earlier 0.15; otherwise the two scrolls would add up and the zoom
  // would exceed half a metre.
  Input::BeginFrame();
  Input::Feed(MouseWheelEvent{0, 1.0f});  // 0.1: zooms in by half a metre
  c.FixedUpdate();
  EXPECT_NEAR(c.desiredDistance, before - 0.5f, 1e-4f);
  // The physics system is a local that dies before the engine, so it must be taken out first. An
  // ASSERT that returned early from this test would skip this line.
  engine.RemoveSystem(physics);
}

}  // namespace
}  // namespace dm::test
