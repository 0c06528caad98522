// Bodies: falling to rest on static ground, drag, forces, kinematic moves.
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace dm::test {
namespace {

TEST_F(PhysicsTest, BoxFallingOntoGroundComesToRest) {
  Ground();
  // The box is 1 m high, so its centre must end 0.5 m above the ground's top at y 0. It starts
  // with its lower face 2.5 m up.
  GameObject& box = Make("Box", {0.0f, 3.0f, 0.0f});
  Box(box, glm::vec3(1.0f));
  Rigidbody& rb = Body(box, 50.0f);
  // 25 steps of 0.02 s are half a second: the box has dropped about 1.28 m and falls at about 4.9
  // m/s, so it has not yet touched the ground.
  Steps(25);
  EXPECT_LT(rb.velocity().y, -3.0f) << "falling freely first";
  Steps(175);
  EXPECT_NEAR(box.transform().Position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(rb.velocity()), 0.01f);
  // Three more seconds give the resting body time to fall asleep. The height is checked again
  // because going to sleep must not shift it.
  Steps(150);
  EXPECT_TRUE(rb.IsSleeping());
  EXPECT_NEAR(box.transform().Position().y, 0.5f, 0.02f);
}

// Velocity after 50 steps from 10 m/s, weightless: 10 / (1 + drag * 0.02)^50.
class DragTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(DragTest, SlowsByTheDragModel) {
  const float drag = GetParam();
  GameObject& o = Make("Ball", {0.0f, 10.0f, 0.0f});
  o.AddComponent<SphereCollider>();
  Rigidbody& rb = Body(o, 1.0f);
  rb.useGravity = false;
  rb.drag = drag;
  rb.SetVelocity({10.0f, 0.0f, 0.0f});
  Steps(50);
  // With drag 0.55 each step divides the speed by 1.011, which leaves about 5.79 m/s after 50
  // steps. With drag 4 the divisor is 1.08 and about 0.21 m/s is left, so the tolerance is a share
  // of the expected value rather than a fixed amount.
  const float expected = 10.0f / std::pow(1.0f + drag * 0.02f, 50.0f);
  EXPECT_NEAR(rb.velocity().x, expected, 0.01f * expected) << "drag " << drag;
}

INSTANTIATE_TEST_SUITE_P(Table, DragTest, ::testing::Values(0.0f, 0.05f, 0.55f, 1.05f, 4.0f));

TEST_F(PhysicsTest, HigherDragMeansLowerSpeed) {
  std::vector<Rigidbody*> bodies;
  const float drags[] = {0.05f, 0.55f, 1.05f, 4.0f};
  for (int i = 0; i < 4; ++i) {
    // The balls start 5 m apart along x and all move along -z, so their paths stay parallel.
    GameObject& o = Make("Ball" + std::to_string(i), {5.0f * static_cast<float>(i), 10.0f, 0.0f});
    o.AddComponent<SphereCollider>();
    Rigidbody& rb = Body(o, 1.0f);
    rb.useGravity = false;
    rb.drag = drags[i];
    rb.SetVelocity({0.0f, 0.0f, -10.0f});
    bodies.push_back(&rb);
  }
  // By the same drag model the speeds are now about 9.05, 3.35, 1.25 and 0.005 m/s, so each
  // neighbouring pair differs by far more than the 0.1 asked for below.
  Steps(100);
  for (size_t i = 1; i < bodies.size(); ++i)
    EXPECT_LT(glm::length(bodies[i]->velocity()), glm::length(bodies[i - 1]->velocity()) - 0.1f) << "drag " << drags[i];
}

TEST_F(PhysicsTest, ForceAcceleratesByItsMassAndOffCentreForceTurns) {
  GameObject& o = Make("Crate", {0.0f, 10.0f, 0.0f});
  Box(o, glm::vec3(1.0f));
  Rigidbody& rb = Body(o, 4.0f);
  rb.useGravity = false;
  for (int i = 0; i < 50; ++i) {
    // A force acts for one step only and has to be added again before each one. If it stayed on,
    // the pushes would pile up and the speed would end far above 2 m/s.
    rb.AddForce({8.0f, 0.0f, 0.0f});
    physics.Step();
  }
  EXPECT_NEAR(rb.velocity().x, 2.0f, 0.01f);  // 8 N / 4 kg for 1 s
  EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-4f);
  // The torque is (0.5, 0, 0) x (0, 0, -8) = (0, 4, 0), a turn about +y. The earlier pushes had no
  // such arm, which is why the spin was still zero.
  rb.AddForceAtPosition({0.0f, 0.0f, -8.0f}, o.transform().Position() + glm::vec3(0.5f, 0.0f, 0.0f));
  physics.Step();
  EXPECT_GT(rb.angularVelocity().y, 0.01f) << "a push at +x towards -z turns the crate left (about +y)";
}

TEST_F(PhysicsTest, CentreOfMassDefaultsToTheShapesAndCanBeSet) {
  GameObject& o = Make("Truck", {0.0f, 10.0f, 0.0f});
  BoxCollider& cab = Box(o, glm::vec3(1.0f));
  // Moving the only shape 2 m along -z takes the derived centre of mass with it, while the
  // object's own position stays the origin.
  cab.center = {0.0f, 0.0f, -2.0f};
  Rigidbody& rb = Body(o, 100.0f);
  rb.useGravity = false;
  physics.Step();
  EXPECT_NEAR(glm::distance(rb.WorldCenterOfMass(), glm::vec3(0.0f, 10.0f, -2.0f)), 0.0f, 1e-3f);
  // An explicit centre is given in the body's local space and replaces the one derived from the
  // shapes: 10 - 1 gives a world height of 9.
  rb.SetCenterOfMass({0.0f, -1.0f, 0.0f});
  physics.Step();
  EXPECT_NEAR(glm::distance(rb.WorldCenterOfMass(), glm::vec3(0.0f, 9.0f, 0.0f)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(o.transform().Position(), glm::vec3(0.0f, 10.0f, 0.0f)), 0.0f, 1e-3f) << "the object stays put";
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesOthers) {
  Ground();
  GameObject& pusher = Make("Pusher", {-3.0f, 0.5f, 0.0f});
  Box(pusher, glm::vec3(1.0f));
  Body(pusher, 1.0f).isKinematic = true;
  GameObject& crate = Make("Crate", {0.0f, 0.5f, 0.0f});
  Box(crate, glm::vec3(1.0f));
  Body(crate, 10.0f);
  for (int i = 0; i < 100; ++i) {
    // The pusher advances 0.04 m per step, or 2 m/s, and reaches the crate when the centres are 1
    // m apart, at about i = 50. It ends at -3 + 0.04 * 99 = 0.96, so a crate still touching it
    // would be at about 1.96.
    pusher.transform().SetPosition({-3.0f + 0.04f * static_cast<float>(i), 0.5f, 0.0f});
    physics.Step();
  }
  EXPECT_NEAR(pusher.transform().Position().x, 0.96f, 1e-4f) << "kinematic: never moved by the world";
  EXPECT_GT(crate.transform().Position().x, 1.2f) << "pushed ahead";
}

TEST_F(PhysicsTest, EngineFramesStepTheWorldAtTheFixedRate) {
  engine.AddSystem(physics);
  GameObject& o = Make("Ball", {0.0f, 100.0f, 0.0f});
  o.AddComponent<SphereCollider>();
  Body(o, 1.0f);
  // Frame takes the absolute time in seconds. Frames are shorter than the 0.02 s step, so some of
  // them run no step at all, and one second must still add up to 50. A single step too many or too
  // few would shift the height by about 0.2 m, well outside the tolerance.
  for (int frame = 1; frame <= 60; ++frame) engine.Frame(frame / 60.0);
  engine.RemoveSystem(physics);
  // 50 steps of 0.02 s from rest: y drops by g * dt^2 * (1 + 2 + ... + 50).
  EXPECT_NEAR(o.transform().Position().y, 100.0f - 9.81f * 0.0004f * 1275.0f, 0.05f);
}

TEST_F(PhysicsTest, VelocityOutlivesRebuildsAndTheSystem) {
  GameObject& o = Make("Ball", {0.0f, 10.0f, 0.0f});
  o.AddComponent<SphereCollider>();
  Rigidbody& rb = Body(o, 1.0f);
  rb.useGravity = false;
  rb.SetVelocity({1.0f, 2.0f, 3.0f});
  physics.Step();
  // Another collider coming makes the world rebuild; the ball keeps going.
  Make("Post", {50.0f, 0.0f, 0.0f}).AddComponent<SphereCollider>();
  physics.Step();
  EXPECT_NEAR(glm::distance(rb.velocity(), glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-4f);
  // Two steps of 0.02 s at (1, 2, 3) m/s move the ball by (0.04, 0.08, 0.12), so the rebuild has
  // neither lost nor repeated a step.
  EXPECT_NEAR(glm::distance(o.transform().Position(), glm::vec3(0.04f, 10.08f, 0.12f)), 0.0f, 1e-4f);
  {
    // The inner scope destroys the second system before the check, so the velocity has to survive
    // both the handover to another world and the end of that world.
    PhysicsSystem second;  // the current one for a while
    second.Step();
  }
  EXPECT_NEAR(glm::distance(rb.velocity(), glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace dm::test
