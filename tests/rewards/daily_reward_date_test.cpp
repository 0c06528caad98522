// The text forms of "PlayDate" and the countdown's numbers.
#include "game/rewards/daily_reward_date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace dm::test {
namespace {

using game::CountdownText;
using game::FormatFirstStartPlayDate;
using game::FormatPlayDate;
using game::ParsePlayDate;
using std::chrono::seconds;

// Checks how play dates are read and written as local time, and how elapsed seconds become the
// countdown label. The fixture pins the process-wide time zone to UTC around each test, so epoch
// values do not depend on the machine. One test switches to a zone with summer time, and TearDown
// puts UTC back.
class PlayDateTest : public ::testing::Test {
 protected:
  void SetUp() override { Zone("UTC0"); }
  void TearDown() override { Zone("UTC0"); }
  static void Zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  // Dereferences without a check, so the optional must hold a value.
  static long long Epoch(const std::optional<game::WallTime>& t) {
    return std::chrono::duration_cast<seconds>(t->time_since_epoch()).count();
  }
};

TEST_F(PlayDateTest, BothWrittenFormsReadBackToTheSameInstant) {
  const long long expected = 1709632800;  // 2024-03-05 10:00:00 UTC
  for (const char* text : {"2024/03/05 10:00:00", "2024-03-05 10:00:00", "  2024-03-05T10:00:00 \n"}) {
    const auto t = ParsePlayDate(text);
    ASSERT_TRUE(t.has_value()) << text;
    EXPECT_EQ(Epoch(t), expected) << text;
  }
  const auto t = ParsePlayDate("2024-03-05 10:00:00");
  EXPECT_EQ(FormatPlayDate(*t), "2024-03-05 10:00:00");
  EXPECT_EQ(FormatFirstStartPlayDate(*t), "2024/03/05 10:00:00");
  EXPECT_EQ(Epoch(ParsePlayDate("2024-02-29 12:00:00")), 1709208000);  // a leap day
}

// Blanks around the text are accepted, but inside it the form is strict: matching date separators,
// padded numbers, a single space. Days are checked against the month and year, so 2023-02-29
// fails.
TEST_F(PlayDateTest, TextThatIsNoRealDateIsRefused) {
  for (const char* text :
       {"", "garbage", "2024-13-01 10:00:00", "2023-02-29 10:00:00", "2024-04-31 10:00:00", "2024-03-05 24:00:00",
        "2024-03-05 10:60:00", "2024/03-05 10:00:00", "2024-03-05 10:00", "2024-03-05 10:00:00 PM",
        "3/5/2024 10:00:00 AM", "2024-3-5 10:00:00", "05.03.2024 10:00:00", "2024-03-05  10:00:00"})
    EXPECT_FALSE(ParsePlayDate(text).has_value()) << '"' << text << '"';
}

TEST_F(PlayDateTest, LocalTimeCountsRealHoursAcrossASummerTimeChange) {
  Zone("CET-1CEST,M3.5.0,M10.5.0/3");  // clocks go forward on 2024-03-31 at 02:00
  const auto claim = ParsePlayDate("2024-03-30 10:00:00");
  ASSERT_TRUE(claim.has_value());
  EXPECT_EQ(Epoch(claim), 1709632800 + 25 * 86400 - 3600);  // 09:00 UTC
  // 24 real hours after 09:00 UTC is 09:00 UTC again, which the summer clock shows as 11:00.
  EXPECT_EQ(FormatPlayDate(*claim + std::chrono::hours(24)), "2024-03-31 11:00:00");
}

// The label splits 86400 minus the elapsed seconds, writing a full minute as 60 seconds. After
// 3661 seconds 82739 are left: 22 hours, 58 minutes, 59 seconds.
TEST_F(PlayDateTest, TheCountdownShowsTheTimeLeftWithSecondsFromSixtyToOne) {
  struct Case {
    long long elapsed;
    const char* text;
  };
  const Case cases[] = {
      {0, "23 : 59 : 60"},    {1, "23 : 59 : 59"},  {59, "23 : 59 : 1"},    {60, "23 : 58 : 60"},
      {3661, "22 : 58 : 59"}, {86399, "0 : 0 : 1"}, {-3600, "24 : 59 : 60"}};  // the clock moved back an hour: a longer
                                                                               // wait
  for (const Case& c : cases) EXPECT_EQ(CountdownText(seconds(c.elapsed)), c.text) << c.elapsed;
}

}  // namespace
}  // namespace dm::test
