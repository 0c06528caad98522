// A drag zone (water) slows the bodies in it and gives them back their own
// drag when they leave.
#include "packages/vehicle/drag_zone.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace dm::vehicle {
namespace {

TEST(DragZone, RaisesDragInsideAndRestoresItOutside) {
  Engine engine;
  PhysicsSystem physics;
  engine.AddSystem(physics);
  World& w = engine.world();
  GameObject& water = w.CreateObject("Water");
  BoxCollider& zone = water.AddComponent<BoxCollider>();
  zone.size = {10, 4, 10};
  zone.isTrigger = true;
  DragZone& drag = water.AddComponent<DragZone>();
  drag.drag = 4.0f;
  // A body sliding through the zone with no gravity: in, then out again.
  GameObject& box = w.CreateObject("Box");
  box.transform().SetLocalPosition({-8, 0, 0});
  box.AddComponent<BoxCollider>().size = {1, 1, 1};
  Rigidbody& body = box.AddComponent<Rigidbody>();
  body.useGravity = false;
  body.drag = 0.05f;
  int frame = 0;
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(++frame / 60.0);
  };
  run(1);
  body.SetVelocity({12, 0, 0});
  bool sawInside = false;
  for (int i = 0; i < 120 && box.transform().Position().x < 7.0f; ++i) {
    run(1);
    if (std::abs(box.transform().Position().x) < 4.0f) {
      sawInside = true;
      EXPECT_FLOAT_EQ(body.drag, 4.0f);
      EXPECT_EQ(drag.bodiesInside(), 1);
    }
  }
  ASSERT_TRUE(sawInside) << "the body never got into the zone";
  EXPECT_LT(body.velocity().x, 6.0f);  // the water held it back
  for (int i = 0; i < 60; ++i) {       // pushed on out of it
    body.SetVelocity({12, 0, 0});
    run(1);
  }
  EXPECT_GT(box.transform().Position().x, 6.0f);
  EXPECT_FLOAT_EQ(body.drag, 0.05f);
  EXPECT_EQ(drag.bodiesInside(), 0);
  engine.RemoveSystem(physics);
}

}  // namespace
}  // namespace dm::vehicle
