// Trigger enter / stay / exit and collision enter, on both objects.
#include <gmock/gmock.h>

#include <algorithm>

#include "tests/physics/physics_fixture.h"

namespace dm::test {
namespace {

using ::testing::ElementsAre;

// The log lines of one label, with repeated Stay lines folded into one.
std::vector<std::string> Folded(const std::vector<std::string>& log, const std::string& label) {
  // The prefix test includes the colon, so one label can't match a longer one that starts the same
  // way. Each line is compared with the last one kept for this label, so lines of the other object
  // in between don't break a run. Equal neighbours of other kinds, such as two Enters in a row,
  // fold as well.
  std::vector<std::string> out;
  for (const std::string& line : log)
    if (line.rfind(label + ":", 0) == 0 && (out.empty() || out.back() != line)) out.push_back(line);
  return out;
}

class TriggerTest : public PhysicsTest {
 protected:
  // A weightless ball flying along +x through a trigger box at the origin.
  void SetUp() override {
    GameObject& zone = Make("Zone", {0.0f, 1.0f, 0.0f});
    Box(zone, glm::vec3(2.0f)).isTrigger = true;
    Listen(zone);
    GameObject& ball = Make("Ball", {-4.0f, 1.0f, 0.0f});
    ball.AddComponent<SphereCollider>().radius = 0.25f;
    ballBody = &Body(ball, 5.0f);
    // With gravity the ball would drop below the zone before it had covered the 2.75 m to the
    // first touch.
    ballBody->useGravity = false;
    ballBody->SetVelocity({5.0f, 0.0f, 0.0f});
    Listen(ball);
  }
  // The body belongs to the ball's object; the tests use this pointer to change its speed or layer
  // before stepping.
  Rigidbody* ballBody = nullptr;
};

TEST_F(TriggerTest, EnterStayExitOnBothObjectsInOrder) {
  // At 5 m/s the ball travels 10 m, from x = -4 to 6, well past the exit at 1.25.
  Steps(100);  // 2 s: through and out
  EXPECT_THAT(Folded(log, "Zone"), ElementsAre("Zone:Enter(Ball)", "Zone:Stay(Ball)", "Zone:Exit(Ball)"));
  EXPECT_THAT(Folded(log, "Ball"), ElementsAre("Ball:Enter(Zone)", "Ball:Stay(Zone)", "Ball:Exit(Zone)"));
  // Inside from x = -1.25 to 1.25 at 5 m/s: about 25 steps, one Stay each after the Enter.
  const auto stays = std::count(log.begin(), log.end(), "Zone:Stay(Ball)");
  // The ball moves 0.1 m a step, so the 2.5 m overlap lasts 25 steps, the first of which gives the
  // Enter. The range leaves room for where the steps fall at the two edges.
  EXPECT_GE(stays, 22);
  EXPECT_LE(stays, 26);
  EXPECT_NEAR(ballBody->velocity().x, 5.0f, 1e-4f) << "a trigger never pushes";
}

TEST_F(TriggerTest, StaticGeometryNeverSetsATriggerOff) {
  GameObject& wall = Make("Wall", {0.0f, 1.0f, 0.0f});
  Box(wall, glm::vec3(0.5f));  // inside the zone
  // The ball is stopped at x = -4, outside the zone, so a line in the log could come only from the
  // wall.
  ballBody->SetVelocity(glm::vec3(0.0f));
  Steps(10);
  // The message is evaluated only when the check fails, so front() isn't called on an empty log.
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(TriggerTest, IgnoredLayersDoNotTrigger) {
  ballBody->gameObject().SetLayer(8);
  Physics::IgnoreLayerCollision(0, 8, true);
  Steps(100);
  // The layer table is shared by the whole process, so the pair is switched back on before later
  // tests run.
  Physics::IgnoreLayerCollision(0, 8, false);
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(PhysicsTest, CollisionEnterNamesTheOtherSideOnce) {
  GameObject& ground = Ground();
  Listen(ground);
  GameObject& crate = Make("Crate", {0.0f, 2.0f, 0.0f});
  Box(crate, glm::vec3(1.0f));
  Rigidbody& rb = Body(crate, 20.0f);
  ContactLog& crateLog = Listen(crate);
  ContactLog& groundLog = *ground.GetComponent<ContactLog>();
  // The crate's underside starts at 1.5 m and lands after about 0.55 s; the rest of the 3 s it
  // lies on the ground, which must not count as a new Enter.
  Steps(150);
  ASSERT_EQ(crateLog.collisions.size(), 1u);
  ASSERT_EQ(groundLog.collisions.size(), 1u);
  // Each side gets the collision from its own point of view: the other object, its collider and
  // its body, with velocity and normal of opposite sign. The ground has no body, so the crate sees
  // a null rigidbody.
  const Collision& onCrate = crateLog.collisions[0];
  EXPECT_EQ(onCrate.gameObject, &ground);
  EXPECT_EQ(onCrate.rigidbody, nullptr);
  EXPECT_EQ(onCrate.collider, ground.GetComponent<BoxCollider>());
  EXPECT_LT(onCrate.relativeVelocity.y, -4.0f) << "falling about 1.5 m";
  ASSERT_FALSE(onCrate.contacts.empty());
  EXPECT_GT(onCrate.contacts[0].normal.y, 0.9f) << "from the ground towards the crate";
  EXPECT_NEAR(onCrate.contacts[0].point.y, 0.0f, 0.06f) << "about 11 cm a step: the first contact is that deep at most";
  const Collision& onGround = groundLog.collisions[0];
  EXPECT_EQ(onGround.gameObject, &crate);
  EXPECT_EQ(onGround.rigidbody, &rb);
  EXPECT_GT(onGround.relativeVelocity.y, 4.0f);
  EXPECT_LT(onGround.contacts[0].normal.y, -0.9f);
}

TEST_F(PhysicsTest, ChildCollidersReportToTheBodyObjectToo) {
  GameObject& zone = Make("Zone", {0.0f, 0.0f, 0.0f});
  Box(zone, glm::vec3(2.0f)).isTrigger = true;
  GameObject& truck = Make("Truck", {0.0f, 5.0f, 0.0f});
  Body(truck, 100.0f).useGravity = false;
  Listen(truck);
  GameObject& bumper = Make("Bumper", {0.0f, 5.0f, 0.0f}, &truck.transform());
  Box(bumper, glm::vec3(1.0f));
  Listen(bumper);
  // One step with the truck 5 m up settles it outside the zone. Moving it to the origin carries
  // the bumper along, and the two following steps give one Enter and one Stay.
  Steps(1);
  truck.transform().SetPosition({0.0f, 0.0f, 0.0f});
  Steps(2);
  // The truck has no collider of its own, so its lines come from the bumper's contact.
  EXPECT_THAT(Folded(log, "Truck"), ElementsAre("Truck:Enter(Zone)", "Truck:Stay(Zone)"));
  EXPECT_THAT(Folded(log, "Bumper"), ElementsAre("Bumper:Enter(Zone)", "Bumper:Stay(Zone)"));
  EXPECT_EQ(bumper.GetComponent<BoxCollider>()->attachedRigidbody(), truck.GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace dm::test
