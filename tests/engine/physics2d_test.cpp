// 2D trigger colliders: overlap of turned shapes and the enter/stay/exit calls.
#include "engine/physics2d/physics2d.h"

#include "engine/core/game_object.h"
#include "tests/engine/engine_fixture.h"

namespace dm::test {
namespace {

TEST(ConvexOverlapTest, SeparatingAxes) {
  const std::vector<glm::vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Case {
    std::vector<glm::vec2> other;
    bool overlaps;
  } cases[] = {
      {{{5, 5}, {15, 5}, {15, 15}, {5, 15}}, true},      // corners inside
      {{{11, 0}, {20, 0}, {20, 10}, {11, 10}}, false},   // beside
      {{{10, 0}, {20, 0}, {20, 10}, {10, 10}}, true},    // touching edge
      {{{12, 5}, {20, -3}, {28, 5}, {20, 13}}, false},   // diamond off the right side
      {{{-5, -5}, {30, -5}, {30, 30}, {-5, 30}}, true},  // around it
      {{{9, 12}, {12, 9}, {20, 17}, {17, 20}}, false},   // thin bar past the corner (only its own axis separates)
  };
  for (const Case& c : cases) EXPECT_EQ(ConvexOverlap(square, c.other), c.overlaps);
}

class Toucher : public Component {
  DM_COMPONENT(Toucher)
 public:
  std::vector<std::string> calls;
  void OnTriggerEnter2D(Collider2D& other) override { calls.push_back("enter " + other.gameObject().name()); }
  void OnTriggerStay2D(Collider2D&) override { calls.push_back("stay"); }
  void OnTriggerExit2D(Collider2D& other) override { calls.push_back("exit " + other.gameObject().name()); }
};

class Physics2DTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine.AddSystem(system);
  }
  Physics2DSystem system;
};

TEST_F(Physics2DTest, TurningBeamEntersStaysAndLeaves) {
  GameObject& marker = world().CreateObject("Marker");
  marker.transform().SetLocalPosition({100, 0, 0});
  auto& box = marker.AddComponent<BoxCollider2D>();
  box.size = {20, 20};
  box.isTrigger = false;
  auto& markerLog = marker.AddComponent<Toucher>();

  // A thin beam from the origin along +x, turned by its roll.
  GameObject& beam = world().CreateObject("Beam");
  auto& poly = beam.AddComponent<PolygonCollider2D>();
  poly.points = {{0, -2}, {200, -2}, {200, 2}, {0, 2}};
  auto& beamLog = beam.AddComponent<Toucher>();

  beam.transform().SetLocalEulerAngles({0, 0, 90});  // pointing up: misses
  Frames(3);
  EXPECT_TRUE(beamLog.calls.empty());
  beam.transform().SetLocalEulerAngles({0, 0, 3});  // through the marker
  Frames(3);
  ASSERT_GE(beamLog.calls.size(), 2u);
  EXPECT_EQ(beamLog.calls[0], "enter Marker");
  EXPECT_EQ(beamLog.calls[1], "stay");
  EXPECT_EQ(markerLog.calls[0], "enter Beam");
  beam.transform().SetLocalEulerAngles({0, 0, -45});
  Frames(2);
  EXPECT_EQ(beamLog.calls.back(), "exit Marker");

  // Switched off while touching: no exit; switched on again: a new enter.
  beam.transform().SetLocalEulerAngles({0, 0, 0});
  Frames(2);
  beamLog.calls.clear();
  poly.SetEnabled(false);
  Frames(2);
  EXPECT_TRUE(beamLog.calls.empty());
  poly.SetEnabled(true);
  Frames(2);
  ASSERT_FALSE(beamLog.calls.empty());
  EXPECT_EQ(beamLog.calls[0], "enter Marker");
}

TEST_F(Physics2DTest, TwoSolidCollidersSendNothing) {
  GameObject& a = world().CreateObject("A");
  a.AddComponent<BoxCollider2D>().size = {10, 10};
  a.GetComponent<BoxCollider2D>()->isTrigger = false;
  auto& log = a.AddComponent<Toucher>();
  GameObject& b = world().CreateObject("B");
  b.AddComponent<BoxCollider2D>().size = {10, 10};
  b.GetComponent<BoxCollider2D>()->isTrigger = false;
  Frames(2);
  EXPECT_TRUE(log.calls.empty());
}

}  // namespace
}  // namespace dm::test
