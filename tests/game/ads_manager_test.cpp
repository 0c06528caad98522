// The ad service: show attempts on the real-time clock, the dispatch of
// results by purpose, the request extras, the continue hook, and the
// promotion tile.
#include "game/rewards/ads_manager.h"

#include <gmock/gmock.h>

#include "engine/core/time.h"
#include "engine/os/open_url.h"
#include "game/game_state/game_controller.h"
#include "tests/game/game_fixture.h"

namespace dm::test {
namespace {

using game::AdsManager;
using game::GameController;

// Runs the ad manager against the ad SDK frame by frame and checks who hears about each outcome.
// Start must come first in a test: it installs the SDK, registers two receiver components and
// creates the manager. An outcome then travels from the SDK or a direct call through the manager
// to a receiver, which appends a line to the shared list that the tests compare. That list is
// static and outlives a test, so Start empties it.
std::vector<std::string>& Results() {
  static std::vector<std::string> r;
  return r;
}

// Stands in for the menu and drive controllers, which take the results.
struct MenuReceiver : Component {
  // The manager can't know this C++ type, so a result reaches it only through the type name and
  // handler name registered here. Changing either string cuts the receiver off.
  static constexpr std::string_view kTypeName = "GamePlayUIController";
  std::string_view TypeName() const override { return kTypeName; }
  static void Register(TypeBuilder<MenuReceiver>& t) { t.Handler("FreeGoldRewardedOrNot", &MenuReceiver::Take); }
  void Take(bool r) { Results().push_back(std::string("menu ") + (r ? "true" : "false")); }
};
struct DriveReceiver : Component {
  static constexpr std::string_view kTypeName = "PlayController";
  std::string_view TypeName() const override { return kTypeName; }
  static void Register(TypeBuilder<DriveReceiver>& t) {
    // This handler has the same name as the menu's, so the prefix in the recorded line is what
    // tells the two receivers apart.
    t.Handler("FreeGoldRewardedOrNot", &DriveReceiver::Cash);
    t.Handler("TollGateTaxPaidOrNotCo", &DriveReceiver::Toll);
  }
  void Cash(bool r) { Results().push_back(std::string("drive cash ") + (r ? "true" : "false")); }
  void Toll(bool r) { Results().push_back(std::string("drive toll ") + (r ? "true" : "false")); }
};

// Lets the test watch the video to the end or close it early.
struct ManualPresenter : ads::VideoPresenter {
  // Holds the SDK's completion callback until the test calls it: true for a video watched to the
  // end, false for one closed early. The duration is ignored, so no video ends by itself.
  std::function<void(bool)> finish;
  void Present(float, std::function<void(bool)> finished) override { finish = std::move(finished); }
};

class AdsTest : public GameTest {
 protected:
  // The order matters. The manager starts loading a video when it is created, so the SDK has to be
  // in the engine by then, and the receiver types are registered before a test adds them to an
  // object.
  void Start(ads::Fill fill) {
    sdk = std::make_unique<ads::AdsSdk>(fill, 0.5f, 5.0f);
    engine.AddSystem(*sdk);
    TypeRegistry::Instance().Register<MenuReceiver>();
    TypeRegistry::Instance().Register<DriveReceiver>();
    Results().clear();
    PlaceService(100);
    ads = &engine.world().CreateObject("AdsManager").AddComponent<AdsManager>();
  }
  // The engine was only lent the SDK, which the fixture owns, so it is taken out before the
  // pointer frees it. The pointer is null if Start never ran.
  void TearDown() override {
    if (sdk) engine.RemoveSystem(*sdk);
  }
  // Frames until a result arrives; the real seconds it took, or -1.
  double SecondsToResult(int limit = 600) {
    // Measured on the real clock, so a time scale of zero doesn't affect it. The list is checked
    // after each frame, which makes the answer accurate to one frame, and a line already in the
    // list would end the wait after the first one.
    const double start = Time::RealtimeSinceStartup();
    for (int i = 0; i < limit; ++i) {
      Frames();
      if (!Results().empty()) return Time::RealtimeSinceStartup() - start;
    }
    return -1;
  }
  std::unique_ptr<ads::AdsSdk> sdk;
  AdsManager* ads = nullptr;
};

TEST_F(AdsTest, NoFillReportsFalseAfterTwoRealSecondsEvenWhenPaused) {
  Start(ads::Fill::None);
  engine.world().CreateObject("Menu").AddComponent<MenuReceiver>();
  GameController::RewardedAdFor = "MainFreeCash";
  // Scaled time now stands still. A wait counted in game time would never end, and SecondsToResult
  // would return -1.
  Time::SetTimeScale(0.0f);
  ads->ShowRewardedVideoAd();
  // Two seconds are 120 frames at 60 a second. The result may be noticed one frame late, hence the
  // tolerance of 1/60 s plus a little for rounding.
  EXPECT_NEAR(SecondsToResult(), 2.0, 1.0 / 60.0 + 1e-9);
  EXPECT_THAT(Results(), ::testing::ElementsAre("menu false"));
}

TEST_F(AdsTest, AWatchedVideoPaysOnceAndAClosedOneGivesNothing) {
  Start(ads::Fill::Available);
  ManualPresenter presenter;
  sdk->SetPresenter(&presenter);
  engine.world().CreateObject("Drive").AddComponent<DriveReceiver>();
  Frames(40);  // the load at creation completes
  ASSERT_TRUE(ads->rewardBasedVideo->IsLoaded());
  GameController::RewardedAdFor = "PlayFreeCash";
  ads->ShowRewardedVideoAd();
  // Just over one second of frames, enough for the show attempt to reach the presenter and leave
  // its callback there.
  Frames(61);
  ASSERT_TRUE(presenter.finish);
  presenter.finish(true);
  // No frame runs between the callback and this check, so the reward is delivered inside the call
  // to finish.
  EXPECT_THAT(Results(), ::testing::ElementsAre("drive cash true"));
  Results().clear();
  // Without this the old callback would still be set, and the later assertion would pass even if
  // no second video were presented.
  presenter.finish = nullptr;
  Frames(40);  // the next load after the reward
  GameController::RewardedAdFor = "TollGateTax";
  ads->ShowRewardedVideoAd();
  Frames(61);
  ASSERT_TRUE(presenter.finish);
  presenter.finish(false);  // closed early
  // About 3.3 s, longer than the two seconds after which an unfilled attempt reports false, so a
  // late false would show up here.
  Frames(200);
  EXPECT_TRUE(Results().empty());
  EXPECT_EQ(GameController::RewardedAdFor, "TollGateTax");  // kept until a result comes
}

// Calls the result method directly, with no video involved, to check the routing alone. Purposes
// are matched exactly, including case, and one without a loaded receiver is dropped without an
// error.
TEST_F(AdsTest, TheDispatchHandsResultsByPurpose) {
  Start(ads::Fill::None);
  engine.world().CreateObject("Drive").AddComponent<DriveReceiver>();
  struct Case {
    const char* purpose;
    const char* expected;  // "" for dropped
  };
  const Case cases[] = {{"PlayFreeCash", "drive cash true"},
                        {"TollGateTax", "drive toll true"},
                        {"MainFreeCash", ""},  // the menu is not loaded: dropped
                        {"playfreecash", ""},
                        {"", ""},
                        {"Something", ""}};
  for (const Case& c : cases) {
    Results().clear();
    GameController::RewardedAdFor = c.purpose;
    ads->RewardedVideoAdResult(true);
    if (*c.expected)
      EXPECT_THAT(Results(), ::testing::ElementsAre(c.expected)) << c.purpose;
    else
      EXPECT_TRUE(Results().empty()) << c.purpose;
  }
}

TEST_F(AdsTest, RequestsFollowTheConsentChoice) {
  Start(ads::Fill::None);
  // Nothing in the test has set this key, so the manager itself stores the relevant-ads choice
  // when it is created.
  EXPECT_EQ(Prefs::GetString("Gdpr"), "ShowRelevant");  // written at creation
  ads::AdRequest relevant = ads->CreateAdRequest();
  EXPECT_EQ(relevant.extras(), (std::map<std::string, std::string>{{"max_ad_content_rating", "MA"}}));
  ASSERT_TRUE(relevant.birthday().has_value());
  EXPECT_EQ(relevant.birthday()->year, 1985);
  EXPECT_EQ(relevant.birthday()->month, 1);
  EXPECT_EQ(relevant.birthday()->day, 1);
  EXPECT_EQ(relevant.childDirected(), std::optional<bool>(false));
  // Only the exact text ShowRelevant counts as consent; a different case already falls to the
  // other side. The preference is read on each request, so a change applies without a new manager.
  for (const char* other : {"ShowIrrelevant", "", "showrelevant"}) {
    Prefs::SetString("Gdpr", other);
    ads::AdRequest r = ads->CreateAdRequest();
    // Comparing the whole map also proves that the content rating is left out, not just that npa
    // was added.
    EXPECT_EQ(r.extras(), (std::map<std::string, std::string>{{"npa", "1"}})) << other;
    EXPECT_FALSE(r.birthday().has_value());
    EXPECT_FALSE(r.childDirected().has_value());
  }
}

TEST_F(AdsTest, TheContinueHookReleasesAtOnce) {
  Start(ads::Fill::None);
  GameObject& notice = engine.world().CreateObject("AdMayAppearPanel");
  ads->AdMayAppearPanel = &notice;
  // The hook holds until an interstitial has been asked for. With no ad to fill it, the request
  // itself lets the player go on and hides the notice, with no frame needed in between.
  EXPECT_FALSE(ads->MoveOnAfterAd());
  ads->ShowInterstitial();
  EXPECT_TRUE(ads->MoveOnAfterAd());
  EXPECT_FALSE(notice.activeSelf());
}

std::vector<std::string>& Opened() {
  static std::vector<std::string> o;
  return o;
}

TEST_F(AdsTest, APromotionTileOpensOnceAndIsGoneAfterwards) {
  Start(ads::Fill::None);
  Os::SetOpenRecorder([](const std::string& url) { Opened().push_back(url); });
  int copies = 0;
  // The tile is created dormant so that its name and link are set before it wakes and looks up its
  // preference. The running number gives each copy its own path, such as "Rally 1" and "Rally 2",
  // so the search can't find the older, hidden tile instead. The pointer is returned only if the
  // object survived waking.
  auto makeTile = [&](const char* name) {
    const std::string object = std::string(name) + " " + std::to_string(++copies);
    GameObject& go = engine.world().CreateDormant(object);
    auto& tile = go.AddComponent<game::InGameAd>();
    tile.AdName = name;
    tile.AdLink = std::string("https://example.invalid/") + name;
    engine.world().WakeHierarchy(go);
    return engine.world().FindByPath(object) ? &tile : nullptr;
  };
  game::InGameAd* tile = makeTile("Rally");
  ASSERT_NE(tile, nullptr);
  // Waking stores a starting value under a key built from the tile's name, here IsAd + Rally +
  // Clicked.
  EXPECT_EQ(Prefs::GetString("IsAdRallyClicked"), "No");
  tile->OpenAd();
  EXPECT_EQ(Prefs::GetString("IsAdRallyClicked"), "Yes");
  EXPECT_THAT(Opened(), ::testing::ElementsAre("https://example.invalid/Rally"));
  EXPECT_FALSE(tile->gameObject().activeSelf());
  EXPECT_EQ(makeTile("Rally"), nullptr);  // the next scene's copy destroys itself
  // Each name has its own key, so the click on Rally leaves this tile alone.
  EXPECT_NE(makeTile("Hauler"), nullptr);
  // The recorder is global and would otherwise stay installed for the tests that follow.
  Os::SetOpenRecorder(nullptr);
}

}  // namespace
}  // namespace dm::test
