// The configurable joint: holds two bodies at their anchors while one is
// pushed, lets free axes go, and reconnects at run time.
#include <cmath>

#include "engine/physics/configurable_joint.h"
#include "tests/physics/physics_fixture.h"

namespace dm::test {
namespace {

class JointTest : public PhysicsTest {
 protected:
  // A 3 t trailer 4 m behind an 8 t tractor, weightless, joined at the
  // point between them.
  void SetUp() override {
    GameObject& t = Make("Tractor", {0.0f, 5.0f, 0.0f});
    Box(t, {2.0f, 2.0f, 4.0f});
    tractor = &Body(t, 8000.0f);
    tractor->useGravity = false;
    GameObject& tr = Make("Trailer", {0.0f, 5.0f, 6.0f});
    Box(tr, {2.0f, 2.0f, 4.0f});
    trailer = &Body(tr, 3000.0f);
    trailer->useGravity = false;
    joint = &tr.AddComponent<ConfigurableJoint>();
    // Anchors are in each body's own space. Trailer z 6 - 3 and tractor z 0 + 3 both give world z
    // = 3, so the joint starts without a gap. They are set before SetConnectedBody, which makes
    // the connection.
    joint->anchor = {0.0f, 0.0f, -3.0f};
    joint->connectedAnchor = {0.0f, 0.0f, 3.0f};
    joint->SetConnectedBody(tractor);
  }
  float AnchorGap() const {
    // The gap is measured to whichever body is connected now, so it follows a reconnect, but it
    // can't be used when connectedBody is null.
    return glm::distance(trailer->transform().TransformPoint(joint->anchor),
                         joint->connectedBody->transform().TransformPoint(joint->connectedAnchor));
  }
  // Pulls the tractor forward and sideways for `steps` steps.
  void Pull(int steps) {
    for (int i = 0; i < steps; ++i) {
      tractor->AddForce({20000.0f, 0.0f, -80000.0f});
      physics.Step();
    }
  }
  Rigidbody* tractor = nullptr;
  Rigidbody* trailer = nullptr;
  ConfigurableJoint* joint = nullptr;
};

TEST_F(JointTest, LockedAxesHoldTheAnchorsTogetherWhilePulled) {
  float worst = 0.0f;
  for (int i = 0; i < 100; ++i) {
    // Pulling one step at a time lets the gap be checked after each step, so a brief opening is
    // caught too.
    Pull(1);
    worst = std::max(worst, AnchorGap());
  }
  EXPECT_LT(worst, 0.05f);
  EXPECT_LT(trailer->velocity().z, -3.0f) << "the trailer comes along";
}

TEST_F(JointTest, FreeAxesLetGo) {
  joint->zMotion = JointMotion::Free;
  // A changed axis setting is applied by Rebuild. The tractor, pulled alone at 10 m/s², then gets
  // about 20 m away in 2 s.
  joint->Rebuild();
  Pull(100);
  EXPECT_GT(AnchorGap(), 2.0f);
}

TEST_F(JointTest, ReconnectsToAnotherBody) {
  GameObject& o = Make("Other", {10.0f, 5.0f, 0.0f});
  Box(o, {2.0f, 2.0f, 4.0f});
  Rigidbody& other = Body(o, 8000.0f);
  other.useGravity = false;
  joint->SetConnectedBody(&other);
  float worst = 0.0f;
  for (int i = 0; i < 150; ++i) {
    other.AddForce({0.0f, 0.0f, -80000.0f});
    physics.Step();
    // The new anchor is at (10, 5, 3), 10 m from the trailer's, so the first 101 steps are left
    // out while the joint closes that distance.
    if (i > 100) worst = std::max(worst, AnchorGap());
  }
  EXPECT_LT(worst, 0.1f) << "pulled over to the new body's anchor and held there";
  EXPECT_GT(glm::distance(trailer->transform().Position(), tractor->transform().Position()), 5.0f);
}

TEST_F(JointTest, WithoutABodyItHoldsToTheWorld) {
  // The point is taken from the trailer's present pose, so the joint holds it where it already is.
  joint->connectedAnchor = trailer->transform().TransformPoint(joint->anchor);  // a world point now
  joint->SetConnectedBody(nullptr);
  for (int i = 0; i < 100; ++i) {
    trailer->AddForce({30000.0f, 0.0f, 0.0f});
    physics.Step();
  }
  EXPECT_LT(glm::distance(trailer->transform().TransformPoint(joint->anchor), joint->connectedAnchor), 0.05f);
  // At the end of a swing the angular velocity passes through zero while the rotation doesn't, so
  // the sum of both is checked.
  EXPECT_GT(std::fabs(trailer->angularVelocity().y) + std::fabs(trailer->transform().Rotation().y), 0.01f)
      << "it swings about the anchor instead";
}

TEST_F(JointTest, BreaksPastItsBreakForce) {
  // Towing the 3 t trailer takes roughly 20 kN, far above this limit of 1000 N.
  joint->breakForce = 1000.0f;
  joint->Rebuild();
  Pull(50);
  EXPECT_TRUE(joint->IsBroken());
  EXPECT_GT(AnchorGap(), 1.0f);
}

}  // namespace
}  // namespace dm::test
