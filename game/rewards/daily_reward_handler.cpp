/*
 * Keeps a calendar of cash tiles that are claimed in order, with its progress in the preferences
 * "Day" and "PlayDate". Start reads both, lays out the tiles and then opens the current tile,
 * starts its countdown or leaves a finished calendar closed. The Counting sequence opens the tile
 * through MakeClaimable once a day has passed, and CollectDailyReward pays, stores the claim and
 * starts the next countdown. StartCounting links them: true means the tile is open, and it also
 * ends the countdown loop, so it must be false before Counting starts.
 */
#include "game/rewards/daily_reward_handler.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/audio_controller.h"
#include "game/game_state/game_controller.h"
#include "game/menu/game_play_ui_controller.h"
#include "game/rewards/daily_reward_date.h"

namespace dm::game {

namespace {

constexpr auto kOneDay = std::chrono::hours(24);

// Looks at the direct children first and then searches each branch in depth, so a direct child
// wins over a deeper one of the same name. The root itself is not tested.
GameObject* FindBelow(GameObject& root, std::string_view name) {
  for (Transform* child : root.transform().Children())
    if (child->gameObject().name() == name) return &child->gameObject();
  for (Transform* child : root.transform().Children())
    if (GameObject* found = FindBelow(child->gameObject(), name)) return found;
  return nullptr;
}

void Show(GameObject* object, bool shown) {
  if (object && !object->IsDestroyed()) object->SetActive(shown);
}

// Adds in 64 bits and clamps, so a balance of 2147483600 plus 500 stops at 2147483647 instead of
// overflowing.
int AddCash(int cash, int amount) {
  const int64_t sum = static_cast<int64_t>(cash) + amount;
  return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

}  // namespace

void DailyRewardHandler::Register(TypeBuilder<DailyRewardHandler>& t) {
  t.Field("gamePlayUIController", &DailyRewardHandler::gamePlayUIController);
  t.Field("Days", &DailyRewardHandler::Days);
  t.Field("CashRewardAmount", &DailyRewardHandler::CashRewardAmount);
  t.Field("DailyRewardPanel", &DailyRewardHandler::DailyRewardPanel);
  t.Field("RewardedOrNotPanel", &DailyRewardHandler::RewardedOrNotPanel);
  t.Field("RewardedOrNotPanelTitleText", &DailyRewardHandler::RewardedOrNotPanelTitleText);
  t.Field("RewardedOrNotPanelDesText", &DailyRewardHandler::RewardedOrNotPanelDesText);
  t.Field("StartCounting", &DailyRewardHandler::StartCounting);
  t.Field("CurrentDay", &DailyRewardHandler::CurrentDay);
  t.Readout("oldDate", &DailyRewardHandler::OldDateText);
  t.Handler("CollectDailyReward", &DailyRewardHandler::CollectDailyReward);
  t.Handler("CoinsRewarded", &DailyRewardHandler::CoinsRewarded);
}

// The shorter list decides, so a day from 0 up to this count is a valid index into both: 7 tiles
// with 5 amounts give 5.
int DailyRewardHandler::DayCount() const { return static_cast<int>(std::min(Days.size(), CashRewardAmount.size())); }

std::string DailyRewardHandler::OldDateText() const { return FormatPlayDate(oldDate); }

// Null for a day out of range, an empty slot or a destroyed object; the lookups below pass that
// null on, so callers test one result.
GameObject* DailyRewardHandler::Tile(int day) const {
  if (day < 0 || day >= static_cast<int>(Days.size())) return nullptr;
  GameObject* tile = Days[static_cast<size_t>(day)];
  return tile && !tile->IsDestroyed() ? tile : nullptr;
}

GameObject* DailyRewardHandler::TileChild(int day, const char* name) const {
  GameObject* tile = Tile(day);
  return tile ? FindBelow(*tile, name) : nullptr;
}

Text* DailyRewardHandler::TileText(int day, const char* name) const {
  GameObject* child = TileChild(day, name);
  return child ? child->GetComponent<Text>() : nullptr;
}

Button* DailyRewardHandler::TileButton(int day) const {
  GameObject* tile = Tile(day);
  return tile ? tile->GetComponent<Button>() : nullptr;
}

void DailyRewardHandler::PlaceSixthChild(int day, float y) const {
  GameObject* tile = Tile(day);
  Transform* sixth = tile ? tile->transform().GetChild(5) : nullptr;
  if (!sixth) return;
  if (auto* rect = sixth->gameObject().GetComponent<RectTransform>()) rect->anchoredPosition = {0.0f, y};
}

void DailyRewardHandler::ReadStoredDate() {
  const std::string stored = Prefs::GetString("PlayDate");
  if (const auto date = ParsePlayDate(stored)) {
    oldDate = *date;
    return;
  }
  // A hand-edited or foreign date must not lock the calendar: it counts as
  // a claim made now, and is stored so, so the wait ends 24 hours from now.
  oldDate = WallClock::Now();
  const std::string replacement = FormatPlayDate(oldDate);
  Log::Warning("Daily rewards: cannot read \"PlayDate\" \"" + stored + "\" (expected yyyy-MM-dd HH:mm:ss); using " +
               replacement);
  // Stored in the readable form, so the next start continues this wait instead of beginning
  // another one.
  Prefs::SetString("PlayDate", replacement);
}

void DailyRewardHandler::Start() {
  const WallTime now = WallClock::Now();
  // The defaults go in before the reads below, so a first start has a date to parse and begins at
  // day 0.
  if (!Prefs::HasKey("PlayDate")) Prefs::SetString("PlayDate", FormatFirstStartPlayDate(now));
  if (!Prefs::HasKey("Day")) Prefs::SetInt("Day", 0);
  CurrentDay = Prefs::GetInt("Day");
  if (CurrentDay < 0) {
    Log::Warning("Daily rewards: \"Day\" " + std::to_string(CurrentDay) + " is below 0; starting the calendar again");
    CurrentDay = 0;
    Prefs::SetInt("Day", 0);
  }
  ReadStoredDate();

  const int count = DayCount();
  if (count < static_cast<int>(Days.size()))
    Log::Error("Daily rewards: " + std::to_string(CashRewardAmount.size()) + " amounts in CashRewardAmount for " +
               std::to_string(Days.size()) + " tiles; give every tile an amount (the tiles without one are hidden)");
  for (int i = 0; i < static_cast<int>(Days.size()); ++i) {
    if (i >= count) {
      Show(Tile(i), false);
      continue;
    }
    // With CurrentDay 2 and 7 tiles, tiles 0 and 1 read COMPLETED, tile 2 stays blank until it is
    // opened or counted down below, and tiles 3 to 6 have their sixth child lowered.
    if (Text* status = TileText(i, "StatusText")) status->SetText(i < CurrentDay ? "COMPLETED" : "");
    if (Text* dayText = TileText(i, "DayText")) dayText->SetText("DAY " + std::to_string(i + 1));
    if (Text* cash = TileText(i, "CashAmountText"))
      cash->SetText(std::to_string(CashRewardAmount[static_cast<size_t>(i)]) + " GOLD");
    // Only the tile that opens below takes presses and shows the highlight.
    if (Button* button = TileButton(i)) button->interactable = false;
    Show(TileChild(i, "Highlight"), false);
    if (i > CurrentDay) PlaceSixthChild(i, kFutureTileChildY);
  }

  if (count == 0) return;
  if (CurrentDay == 0) {
    MakeClaimable(0);
  } else if (CurrentDay >= count) {
    return;  // the calendar is finished: every tile completed, the panel stays closed
  } else if (now - oldDate >= kOneDay) {
    MakeClaimable(CurrentDay);
  } else {
    // The flag is a registered field and may arrive set; Counting would then end without a single
    // tick.
    StartCounting = false;
    StartCountdown();
  }
}

// Opens the tile without checking the date, which is left to the callers. It also shows the panel,
// so a countdown that runs out brings the calendar up by itself.
void DailyRewardHandler::MakeClaimable(int day) {
  if (Text* status = TileText(day, "StatusText")) {
    status->SetText("CLAIM");
    status->gameObject().SetActive(true);
  }
  if (Button* button = TileButton(day)) button->interactable = true;
  Show(TileChild(day, "Highlight"), true);
  Show(DailyRewardPanel, true);
  StartCounting = true;
  Trace::Emit("daily", {{"claimable", day}});
}

void DailyRewardHandler::StartCountdown() {
  // Stopping a running countdown first keeps two loops from writing to the labels at once.
  StopSequence("Counting");
  StartSequence("Counting", Counting());
}

Sequence DailyRewardHandler::Counting() {
  const int day = CurrentDay;
  Text* label = TileText(day, "StatusText");
  if (label) label->gameObject().SetActive(true);
  PlaceSixthChild(day, kCountingTileChildY);
  while (!StartCounting) {
    const WallTime now = WallClock::Now();
    if (label) label->SetText(CountdownText(ElapsedSeconds(oldDate, now)));
    if (now - oldDate >= kOneDay) {
      MakeClaimable(day);
      co_return;
    }
    // The wait only sets how often the label is refreshed. The time left comes from the wall
    // clock, so late ticks do not add up.
    co_await WaitForSeconds(1.0f);
  }
}

void DailyRewardHandler::CollectDailyReward() {
  // The tiles share this handler, so the flag turns away presses during a countdown, and the upper
  // bound does so after the last tile, when StartCounting stays true.
  if (CurrentDay < 0 || CurrentDay >= DayCount() || !StartCounting) return;  // nothing open to claim
  const int day = CurrentDay;
  const int amount = CashRewardAmount[static_cast<size_t>(day)];
  // The cash first: a save file that cannot be read or written ends the
  // claim here, with the tile still open and nothing stored.
  GameController& game = GameController::Instance();
  game.SetTotalCash(AddCash(game.GetTotalCash(), amount));

  Show(TileChild(day, "Highlight"), false);
  if (Button* button = TileButton(day)) button->interactable = false;
  if (Text* status = TileText(day, "StatusText")) status->SetText("REWARDED");
  if (RewardedOrNotPanelTitleText) RewardedOrNotPanelTitleText->SetText("CONGRATULATIONS");
  if (RewardedOrNotPanelDesText) RewardedOrNotPanelDesText->SetText("- " + std::to_string(amount) + " GOLD REWARDED");
  GamePlayUIController* menu = gamePlayUIController;
  // Falls back to a search when the scene's reference is unset or destroyed. With no menu found
  // the claim still goes through, without the refresh of the cash display.
  if (!menu || menu->IsDestroyed()) menu = World::Current().FindFirst<GamePlayUIController>();
  if (menu) menu->UpdateCash();

  const std::string claimedAt = FormatPlayDate(WallClock::Now());
  Prefs::SetString("PlayDate", claimedAt);
  Prefs::SetInt("Day", day + 1);
  CurrentDay = day + 1;
  Trace::Emit("daily", {{"claimed", day}, {"amount", amount}});
  if (CurrentDay < DayCount()) {
    // Read back from the stored text, so this countdown starts from the same whole second that a
    // restart would read: a claim at 10:00:00.7 counts from 10:00:00.
    oldDate = ParsePlayDate(claimedAt).value_or(WallClock::Now());
    StartCounting = false;
    StartCountdown();
  }
  Show(RewardedOrNotPanel, true);
  Invoke("CoinsRewarded", 2.0f);
}

void DailyRewardHandler::CoinsRewarded() {
  AudioController::Instance().PlaySFX("Achievement");
  Show(RewardedOrNotPanel, false);
}

}  // namespace dm::game
