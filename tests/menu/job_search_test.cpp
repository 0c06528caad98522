// The job search: which marker it lights, when the sweep goes live and when
// the job-taken view shows, on objects made in code.
#include "game/menu/job_search.h"

#include "engine/core/random.h"
#include "engine/physics2d/physics2d.h"
#include "engine/ui/image.h"
#include "tests/game/game_fixture.h"

namespace dm::test {
namespace {

class JobSearchTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.AddSystem(physics2d);
    Random::Seed(1);
    PlaceService(5000);
  }

  // A marker named like a location at (x, y), hidden as the scene has them.
  GameObject& Marker(const std::string& name, float x, float y) {
    GameObject& m = engine.world().CreateObject(name);
    m.transform().SetLocalPosition({x, y, 0});
    auto& box = m.AddComponent<BoxCollider2D>();
    box.size = {20, 20};
    box.isTrigger = false;
    m.AddComponent<Image>().SetEnabled(false);
    m.SetActive(false);
    return m;
  }

  // The search with its sweep: a beam from the origin along +y, not turning.
  game::JobSearch& Search(std::vector<GameObject*> markers) {
    GameObject& s = engine.world().CreateDormant("JobSearchObj");
    s.AddComponent<PolygonCollider2D>().points = {{-4, 0}, {4, 0}, {4, 300}, {-4, 300}};
    auto& search = s.AddComponent<game::JobSearch>();
    search.Countries = std::move(markers);
    search.JobTaken = &engine.world().CreateObject("JobTaken");
    s.SetActive(false);
    engine.world().WakeHierarchy(s);
    return search;
  }

  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  Physics2DSystem physics2d;
};

TEST_F(JobSearchTest, TheSweepGoesLiveAfterTwoOrThreeSecondsAndFindsTheChosenMarker) {
  GameObject& a = Marker("Harbour", 200, 0);  // off the beam
  GameObject& b = Marker("Quarry", 0, 150);   // on it
  game::GameController::StartingLocation = "Quarry";
  game::JobSearch& search = Search({&a, &b});
  search.gameObject().SetActive(true);
  EXPECT_EQ(search.number, 1);
  EXPECT_TRUE(b.activeSelf());
  EXPECT_FALSE(b.GetComponent<Image>()->enabled());
  EXPECT_FALSE(search.JobTaken->activeSelf());
  EXPECT_FALSE(search.gameObject().GetComponent<PolygonCollider2D>()->enabled());
  // Live after a whole number of seconds, 2 or 3, and touched at once.
  int frames = 0;
  while (!b.GetComponent<Image>()->enabled() && frames < 300) {
    Frames(1);
    ++frames;
  }
  const float touched = static_cast<float>(frames) / 60.0f;
  EXPECT_TRUE(std::abs(touched - 2.0f) < 0.05f || std::abs(touched - 3.0f) < 0.05f) << touched;
  EXPECT_FALSE(a.activeSelf());
  Seconds(0.9f);
  EXPECT_FALSE(search.JobTaken->activeSelf());  // a second after the touch
  Seconds(0.15f);
  EXPECT_TRUE(search.JobTaken->activeSelf());
  EXPECT_FALSE(search.gameObject().activeSelf());
}

TEST_F(JobSearchTest, TheMarkerIndexFollowsTheLastMatchAndStaysWithoutOne) {
  GameObject& a = Marker("Quarry", 0, 150);
  GameObject& b = Marker("Sawmill", 200, 0);
  GameObject& c = Marker("Quarry", 0, 250);  // a second marker of that name
  game::GameController::StartingLocation = "Quarry";
  game::JobSearch& search = Search({&a, &b, &c});
  search.gameObject().SetActive(true);
  EXPECT_EQ(search.number, 2);  // the later one
  EXPECT_TRUE(c.activeSelf());
  EXPECT_FALSE(a.activeSelf());
  // Searching again for a place with no marker: the previous marker is hidden,
  // then shown again as the one in use.
  search.gameObject().SetActive(false);
  game::GameController::StartingLocation = "Nowhere";
  search.gameObject().SetActive(true);
  EXPECT_EQ(search.number, 2);
  EXPECT_TRUE(c.activeSelf());
  EXPECT_FALSE(c.GetComponent<Image>()->enabled());
}

TEST_F(JobSearchTest, NothingMovesWhileTheGameIsPaused) {
  GameObject& a = Marker("Quarry", 0, 150);
  game::GameController::StartingLocation = "Quarry";
  game::JobSearch& search = Search({&a});
  Time::SetTimeScale(0.0f);
  search.gameObject().SetActive(true);
  Seconds(6.0f);
  EXPECT_FALSE(a.GetComponent<Image>()->enabled());
  EXPECT_FALSE(search.JobTaken->activeSelf());
  Time::SetTimeScale(1.0f);
  Seconds(4.2f);
  EXPECT_TRUE(search.JobTaken->activeSelf());
}

}  // namespace
}  // namespace dm::test
