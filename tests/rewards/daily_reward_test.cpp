// The daily reward calendar on a small calendar made in code, with the wall
// clock set by the test: the first start, the 24 hours counted from the
// claim, missed days, the countdown's numbers, the finished calendar, an
// unreadable "PlayDate" and a claim the save file refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/rewards/daily_reward_date.h"
#include "game/rewards/daily_reward_handler.h"
#include "tests/game/game_fixture.h"

namespace dm::test {
namespace {

using game::DailyRewardHandler;
using game::ParsePlayDate;
using game::WallClock;
using game::WallTime;

// Drives a DailyRewardHandler through days of waiting by moving a fake wall clock. At turns local
// time text into an instant, the fixture hands its current time to WallClock, and Place builds the
// panel, pop-up and tiles and wakes them. Tests that need a calendar already under way store "Day"
// and "PlayDate" before Place, then run frames and read labels, buttons, cash and preferences
// back. Wall time and game time move separately, so after a clock change frames must run before
// the label is checked.
WallTime At(const char* local) {
  const auto t = ParsePlayDate(local);
  EXPECT_TRUE(t.has_value()) << local;
  return t.value_or(WallTime{});
}

// The raw pointers refer to objects in the engine's world and are not freed here. They are null
// until Place has run, and the tile helpers go through the handler, so Place must come first.
class DailyRewardTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The zone is set before At is called, because the text is parsed as local time and another
    // zone would give another instant.
    setenv("TZ", "UTC0", 1);
    tzset();
    now = At("2024-03-05 10:00:00");
    // The lambda reads the member at each call, so a test moves time by assigning to it. It
    // captures the fixture, which is why TearDown takes it out again.
    WallClock::Set([this] { return now; });
    // The player starts with 5000, the base of the totals below: claiming the first 500 gives
    // 5500.
    PlaceService(5000);
  }
  void TearDown() override { WallClock::Set(nullptr); }

  // A calendar of `tiles` tiles (one per amount unless told) laid out as the menu's are: the
  // named children, and a sixth child (index 5) with a rectangle.
  DailyRewardHandler& Place(std::vector<int> amounts, size_t tiles = 0) {
    if (tiles == 0) tiles = amounts.size();
    World& w = engine.world();
    GameObject& root = w.CreateDormant("Calendar");
    panel = &w.CreateDormant("DailyRewardPanel", &root.transform());
    panel->SetActive(false);
    popup = &w.CreateDormant("RewardedOrNotPanel", &root.transform());
    popup->SetActive(false);
    Text& title = w.CreateDormant("Title", &popup->transform()).AddComponent<Text>();
    Text& description = w.CreateDormant("Description", &popup->transform()).AddComponent<Text>();
    DailyRewardHandler& h = root.AddComponent<DailyRewardHandler>();
    for (size_t i = 0; i < tiles; ++i) {
      GameObject& tile = w.CreateDormant("Day" + std::to_string(i + 1), &panel->transform());
      // Buttons start closed, so an open one shows that the handler opened it.
      tile.AddComponent<Button>().interactable = false;
      // The order matters: "Gold" lands at index 5, the child SixthChildY reads. All of them start
      // at y -150, which is how a test can tell that a tile was left in place.
      for (const char* name : {"Highlight", "DayText", "CashAmountText", "StatusText", "Frame", "Gold"}) {
        GameObject& child = w.CreateDormant(name, &tile.transform());
        child.AddComponent<RectTransform>().anchoredPosition = {0.0f, -150.0f};
        if (std::string(name).find("Text") != std::string::npos) child.AddComponent<Text>();
      }
      h.Days.push_back(&tile);
    }
    h.CashRewardAmount = std::move(amounts);
    h.DailyRewardPanel = panel;
    h.RewardedOrNotPanel = popup;
    h.RewardedOrNotPanelTitleText = &title;
    h.RewardedOrNotPanelDesText = &description;
    // Waking comes last, so that the handler starts with its tiles, amounts, panels and texts
    // already set.
    w.WakeHierarchy(root);
    handler = &h;
    return h;
  }
  // The day is a zero-based index, so day 1 carries the label "DAY 2". The named child must exist
  // and hold a Text, as nothing is checked on the way.
  std::string Child(int day, const char* name) const {
    return handler->Days[static_cast<size_t>(day)]->transform().Find(name)->gameObject().GetComponent<Text>()->text();
  }
  std::string Status(int day) const { return Child(day, "StatusText"); }
  bool Highlighted(int day) const {
    return handler->Days[static_cast<size_t>(day)]->transform().Find("Highlight")->gameObject().activeSelf();
  }
  bool Open(int day) const { return handler->Days[static_cast<size_t>(day)]->GetComponent<Button>()->interactable; }
  float SixthChildY(int day) const {
    return handler->Days[static_cast<size_t>(day)]
        ->transform()
        .GetChild(5)
        ->gameObject()
        .GetComponent<RectTransform>()
        ->anchoredPosition.y;
  }
  int Cash() { return game::GameController::Instance().GetTotalCash(); }
  // A little over one second of game time: one countdown tick.
  void Tick() { Frames(61); }

  WallTime now;
  DailyRewardHandler* handler = nullptr;
  GameObject* panel = nullptr;
  GameObject* popup = nullptr;
};

const std::vector<int> kWeek = {500, 750, 1000, 1500, 2000, 3000, 5000};

TEST_F(DailyRewardTest, TheVeryFirstStartOpensTheFirstTile) {
  Place(kWeek);
  Frames();
  // The first start is stored in the form with slashes, while a claim stores the form with dashes.
  EXPECT_EQ(Prefs::GetString("PlayDate"), "2024/03/05 10:00:00");
  ASSERT_TRUE(Prefs::HasKey("Day"));
  EXPECT_EQ(Prefs::GetInt("Day"), 0);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(Status(0), "CLAIM");
  EXPECT_TRUE(Open(0));
  EXPECT_TRUE(Highlighted(0));
  // The flag is true while a tile is open to claim and turns false once a countdown is running.
  EXPECT_TRUE(handler->StartCounting);
  for (int i = 1; i < 7; ++i) {
    EXPECT_EQ(Status(i), "") << i;
    EXPECT_EQ(Child(i, "DayText"), "DAY " + std::to_string(i + 1));
    EXPECT_FALSE(Open(i)) << i;
    EXPECT_FALSE(Highlighted(i)) << i;
    EXPECT_FLOAT_EQ(SixthChildY(i), DailyRewardHandler::kFutureTileChildY) << i;
  }
  EXPECT_EQ(Child(0, "CashAmountText"), "500 GOLD");
  EXPECT_EQ(Child(6, "CashAmountText"), "5000 GOLD");
}

TEST_F(DailyRewardTest, TheNextTileOpensTwentyFourHoursAfterTheClaimNotAtMidnight) {
  Place(kWeek);
  Frames();
  handler->CollectDailyReward();
  EXPECT_EQ(Cash(), 5500);
  EXPECT_EQ(Status(0), "REWARDED");
  EXPECT_FALSE(Open(0));
  EXPECT_FALSE(Highlighted(0));
  EXPECT_EQ(Prefs::GetInt("Day"), 1);
  EXPECT_EQ(Prefs::GetString("PlayDate"), "2024-03-05 10:00:00");
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(handler->RewardedOrNotPanelTitleText->text(), "CONGRATULATIONS");
  EXPECT_EQ(handler->RewardedOrNotPanelDesText->text(), "- 500 GOLD REWARDED");
  // The countdown starts on the next tile at once.
  EXPECT_EQ(Status(1), "23 : 59 : 60");
  EXPECT_FLOAT_EQ(SixthChildY(1), DailyRewardHandler::kCountingTileChildY);
  EXPECT_FALSE(handler->StartCounting);
  Frames(121);  // two seconds of game time: the pop-up closes
  EXPECT_FALSE(popup->activeSelf());

  // Closing the panel here makes the later activeSelf check prove that the handler opened it
  // again.
  panel->SetActive(false);  // the player closed the calendar
  struct Step {
    const char* clock;
    const char* label;
  };
  // Each label is the claim time plus 24 hours, minus the clock. At midnight 14 hours are gone and
  // ten are left, written as 9 : 59 : 60.
  const Step steps[] = {{"2024-03-05 10:00:01", "23 : 59 : 59"},
                        {"2024-03-06 00:00:00", "9 : 59 : 60"},  // midnight opens nothing
                        {"2024-03-06 09:59:59", "0 : 0 : 1"},
                        {"2024-03-06 10:00:00", "CLAIM"}};
  for (const Step& s : steps) {
    now = At(s.clock);
    Tick();
    EXPECT_EQ(Status(1), s.label) << s.clock;
  }
  EXPECT_TRUE(Open(1));
  EXPECT_TRUE(Highlighted(1));
  EXPECT_TRUE(panel->activeSelf());  // opened by itself
  EXPECT_TRUE(handler->StartCounting);
  handler->CollectDailyReward();
  EXPECT_EQ(Cash(), 6250);
  EXPECT_EQ(Prefs::GetInt("Day"), 2);
}

TEST_F(DailyRewardTest, AfterMissedDaysOnlyTheNextTileOpensAndTheOneAfterWaitsAFullDay) {
  // Both values are stored before Place, so they are there when the handler starts. "Day" is the
  // zero-based index of the next tile to claim, here the second.
  Prefs::SetInt("Day", 1);
  Prefs::SetString("PlayDate", "2024-03-01 08:00:00");  // four days ago
  Place(kWeek);
  Frames();
  EXPECT_EQ(Status(0), "COMPLETED");
  EXPECT_EQ(Status(1), "CLAIM");
  EXPECT_EQ(Status(2), "");
  EXPECT_FALSE(Open(2));
  handler->CollectDailyReward();
  // The first press moved "Day" on to a tile that is still waiting, so cash rises by 750 once.
  handler->CollectDailyReward();  // a second press claims nothing more
  EXPECT_EQ(Cash(), 5750);
  EXPECT_EQ(Prefs::GetInt("Day"), 2);
  now = At("2024-03-06 09:59:59");
  Tick();
  // The wait runs from the claim made on 5 March at 10:00, not from the older stored date, so one
  // second is left.
  EXPECT_EQ(Status(2), "0 : 0 : 1");
  EXPECT_FALSE(Open(2));
}

TEST_F(DailyRewardTest, AWaitingTileCountsDownFromTheStoredClaim) {
  Prefs::SetInt("Day", 3);
  Prefs::SetString("PlayDate", "2024-03-04 22:30:15");
  Place(kWeek);
  Frames();
  EXPECT_EQ(Status(3), "12 : 30 : 15");  // 11:29:45 gone
  EXPECT_FALSE(Open(3));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(SixthChildY(3), DailyRewardHandler::kCountingTileChildY);
  EXPECT_FLOAT_EQ(SixthChildY(4), DailyRewardHandler::kFutureTileChildY);
  EXPECT_FLOAT_EQ(SixthChildY(2), -150.0f);  // completed tiles keep their place
  handler->CollectDailyReward();             // not open yet: nothing
  EXPECT_EQ(Cash(), 5000);
  EXPECT_EQ(Prefs::GetInt("Day"), 3);
}

TEST_F(DailyRewardTest, AFinishedCalendarShowsEveryTileCompletedAndStaysClosed) {
  // Seven claimed out of seven leaves no next tile, so even a date months old opens nothing.
  Prefs::SetInt("Day", 7);
  Prefs::SetString("PlayDate", "2024-01-01 00:00:00");
  Place(kWeek);
  Frames(5);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(Status(i), "COMPLETED") << i;
    EXPECT_FALSE(Open(i)) << i;
  }
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(handler->IsSequenceRunning("Counting"));
  handler->CollectDailyReward();
  EXPECT_EQ(Cash(), 5000);
  EXPECT_EQ(Prefs::GetInt("Day"), 7);
}

TEST_F(DailyRewardTest, TheLastClaimEndsTheCalendarWithoutACountdown) {
  Prefs::SetInt("Day", 2);
  // This is 25 hours before the test's clock, so the last tile is open as soon as the handler
  // starts.
  Prefs::SetString("PlayDate", "2024-03-04 09:00:00");
  Place({100, 200, 300});
  Frames();
  handler->CollectDailyReward();
  EXPECT_EQ(Cash(), 5300);
  EXPECT_EQ(Prefs::GetInt("Day"), 3);
  EXPECT_FALSE(handler->IsSequenceRunning("Counting"));
  handler->CollectDailyReward();
  EXPECT_EQ(Cash(), 5300);
}

// The bad text is replaced by the current time in the claim form and "Day" is kept, so the tile
// waits a full 24 hours instead of opening early.
TEST_F(DailyRewardTest, AnUnreadablePlayDateCountsAsAClaimMadeNow) {
  Prefs::SetInt("Day", 2);
  Prefs::SetString("PlayDate", "Tuesday, sometime after lunch");
  Log::SetQuiet(true);
  Place(kWeek);
  Frames();
  Log::SetQuiet(false);
  EXPECT_EQ(Prefs::GetString("PlayDate"), "2024-03-05 10:00:00");
  EXPECT_EQ(Status(2), "23 : 59 : 60");
  now = At("2024-03-06 10:00:00");
  Tick();
  EXPECT_EQ(Status(2), "CLAIM");
}

// With three tiles and two amounts the day count is two, and the tile without an amount is
// switched off.
TEST_F(DailyRewardTest, MissingAmountsHideTheirTilesInsteadOfFailing) {
  Log::SetQuiet(true);
  Place({100, 200}, 3);
  Frames();
  Log::SetQuiet(false);
  EXPECT_EQ(handler->DayCount(), 2);
  EXPECT_EQ(Status(0), "CLAIM");
  EXPECT_TRUE(handler->Days[1]->activeSelf());
  EXPECT_FALSE(handler->Days[2]->activeSelf());
}

TEST_F(DailyRewardTest, AClaimTheSaveFileRefusesLeavesTheTileOpenAndNothingStored) {
  Place(kWeek);
  Frames();
  // With the save file gone, the claim throws. The checks below hold the handler to storing the
  // cash before it touches the tile, the preferences or the pop-up.
  std::remove(game::SaveFile::Path().c_str());
  EXPECT_THROW(handler->CollectDailyReward(), game::SaveFileError);
  EXPECT_EQ(Status(0), "CLAIM");
  EXPECT_TRUE(Open(0));
  EXPECT_EQ(Prefs::GetInt("Day"), 0);
  // Still the slash form from the first start, so no claim date was written.
  EXPECT_EQ(Prefs::GetString("PlayDate"), "2024/03/05 10:00:00");
  EXPECT_FALSE(popup->activeSelf());
}

}  // namespace
}  // namespace dm::test
