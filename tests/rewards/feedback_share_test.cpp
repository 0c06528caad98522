// The feedback, more-games, privacy and share service: its links reach a
// stand-in opener, the share intent's extras and their order, the message
// on the clipboard with its notice, and the single instance.
#include "game/custom/feedback_share.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/time.h"
#include "engine/os/clipboard.h"
#include "engine/ui/text.h"
#include "game/custom/feedback_share_notice.h"
#include "tests/game/game_fixture.h"

namespace dm::test {
namespace {

using game::FeedbackMoreGamesGenericShareManager;
using Manager = FeedbackMoreGamesGenericShareManager;

// Puts a stand-in xdg-open first on PATH that writes its arguments down, one per line.
class ShareTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The script writes to a temporary file and renames it when done, so the waiting test cannot
    // read a half-written list of arguments.
    dir.Write("bin/xdg-open",
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$OPENED.tmp\"\n"
              "mv \"$OPENED.tmp\" \"$OPENED\"\n");
    // Without the execute bit the search along PATH would pass over the script.
    chmod(dir.File("bin/xdg-open").c_str(), 0755);
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.File("bin") + ":" + oldPath_).c_str(), 1);
    setenv("OPENED", dir.File("opened.txt").c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }
  // What the opener got for one open.
  std::string Opened(void (Manager::*open)()) {
    // The last result is removed first, or the wait below would end at once with the earlier
    // address.
    std::remove(dir.File("opened.txt").c_str());
    (Manager::Instance().*open)();
    // The opener works in its own time, so this polls for up to about three seconds, 300 rounds of
    // 10 ms. If nothing arrives, the empty text makes the caller's comparison fail.
    for (int i = 0; i < 300 && dir.Read("opened.txt").empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return dir.Read("opened.txt");
  }
  // Fills the fields while the object is dormant, because waking is when a copy meets an existing
  // service. If there is one already, the returned reference is to a copy that has been destroyed.
  Manager& PlaceConfigured() {
    GameObject& go = engine.world().CreateDormant("FeedbackMoreGamesGenericShareManager");
    Manager& m = go.AddComponent<Manager>();
    m.FeedbackAndroidPackageName = "com.quillmarsh.dunmoravel";
    m.DeveloperPageLinkAndroid = "https://play.google.com/store/apps/dev?id=quillmarsh";
    m.PrivacyPolicyWebLink = "https://quillmarsh.example/privacy";
    m.GameTitleAndroid = "Dunmoravel";
    m.GameSubjectAndroid = "Haul cargo in Dunmoravel";
    m.GameMessageToShareAndroid = "Try Dunmoravel: https://example.invalid/?id=1&x=2";
    engine.world().WakeHierarchy(go);
    return m;
  }

 private:
  std::string oldPath_;
};

TEST_F(ShareTest, WithoutSceneValuesThePlaceholdersGoOutAsTheyAre) {
  // No service exists at first; the Instance call inside Opened creates one, on an object with the
  // name looked up below.
  ASSERT_FALSE(Manager::HasInstance());
  // The placeholder's spaces and quotes arrive percent-encoded, as %20 and %27, because it becomes
  // a value in the link's query.
  EXPECT_EQ(Opened(&Manager::OpenFeedback),
            "https://play.google.com/store/apps/details?id=Package%20Name%20e.g%20%27com.quillmarsh%27\n");
  ASSERT_NE(engine.world().FindObject("FeedbackMoreGamesGenericShareManager"), nullptr);
  // One empty argument still makes the script print a line break, which tells this case apart from
  // an opener that was not run.
  EXPECT_EQ(Opened(&Manager::OpenPrivacyPolicy), "\n");  // no address: handed over empty
  const ShareIntent intent = Manager::Instance().BuildShareIntent();
  ASSERT_EQ(intent.extras.size(), 3u);
  EXPECT_EQ(intent.extras[0].second, "'Game Subject' For Generic Share");
  EXPECT_EQ(intent.extras[1].second, "'Game Title' Here For Generic Share");
  EXPECT_EQ(intent.extras[2].second, "Message + Game Link");
}

TEST_F(ShareTest, TheSceneValuesGoToTheOpener) {
  PlaceConfigured();
  EXPECT_EQ(Opened(&Manager::OpenFeedback),
            "https://play.google.com/store/apps/details?id=com.quillmarsh.dunmoravel\n");
  EXPECT_EQ(Opened(&Manager::OpenMoreGames), "https://play.google.com/store/apps/dev?id=quillmarsh\n");
  EXPECT_EQ(Opened(&Manager::OpenPrivacyPolicy), "https://quillmarsh.example/privacy\n");
}

TEST_F(ShareTest, TheIntentSendsPlainTextWithSubjectThenTitleThenText) {
  const ShareIntent intent = PlaceConfigured().BuildShareIntent();
  EXPECT_EQ(intent.action, "android.intent.action.SEND");
  EXPECT_EQ(intent.type, "text/plain");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"android.intent.extra.SUBJECT", "Haul cargo in Dunmoravel"},
      {"android.intent.extra.TITLE", "Dunmoravel"},
      {"android.intent.extra.TEXT", "Try Dunmoravel: https://example.invalid/?id=1&x=2"}};
  // Comparing whole vectors checks the order of the extras as well as their contents.
  EXPECT_EQ(intent.extras, expected);
}

TEST_F(ShareTest, SharingCopiesTheMessageAndANoticeFadesAfterTwoSeconds) {
  PlaceConfigured().OpenShareIt();
  EXPECT_EQ(Clipboard::Text(), "Try Dunmoravel: https://example.invalid/?id=1&x=2");
  EXPECT_EQ(Manager::Instance().ClipboardText(), Clipboard::Text());
  auto* notice = engine.world().FindFirst<game::ShareNoticeCard>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->gameObject().transform().Find("Card/Text")->gameObject().GetComponent<Text>()->text(),
            "SHARE MESSAGE COPIED");
  Time::SetTimeScale(0.0f);  // real time: a paused drive shows it too
  // At sixty frames a second, 119 frames stop just short of two seconds, so the notice must still
  // be fully opaque.
  Frames(119);
  EXPECT_FLOAT_EQ(notice->Opacity(), 1.0f);
  Frames(15);  // 2.25 s
  EXPECT_GT(notice->Opacity(), 0.0f);
  EXPECT_LT(notice->Opacity(), 1.0f);
  // These bring the total to 164 frames, about 2.7 seconds. By then the fade is over and the card
  // has left the world.
  Frames(30);
  EXPECT_EQ(engine.world().FindFirst<game::ShareNoticeCard>(), nullptr);
  // The time scale is shared by the whole engine, so it is set back to normal after the pause.
  Time::SetTimeScale(1.0f);
}

// The service made on demand stays the single instance. A scene copy that wakes later hands its
// values over and is destroyed, so pointers to the first one keep working.
TEST_F(ShareTest, ALaterCopyGoesAndAnOnDemandServiceTakesTheScenesValues) {
  Manager& onDemand = Manager::Instance();  // asked for before any scene had one
  Manager& sceneCopy = PlaceConfigured();
  EXPECT_TRUE(sceneCopy.IsDestroyed());
  EXPECT_EQ(&Manager::Instance(), &onDemand);
  EXPECT_EQ(onDemand.FeedbackAndroidPackageName, "com.quillmarsh.dunmoravel");
  EXPECT_EQ(onDemand.PrivacyPolicyWebLink, "https://quillmarsh.example/privacy");
  // A configured service keeps its own values when yet another copy comes.
  GameObject& go = engine.world().CreateDormant("Another");
  go.AddComponent<Manager>().FeedbackAndroidPackageName = "com.other";
  // This copy wakes after the service has taken the scene's values, so its different package name
  // must be ignored.
  engine.world().WakeHierarchy(go);
  EXPECT_EQ(Manager::Instance().FeedbackAndroidPackageName, "com.quillmarsh.dunmoravel");
  EXPECT_TRUE(onDemand.gameObject().keptAcrossLoads());
}

}  // namespace
}  // namespace dm::test
