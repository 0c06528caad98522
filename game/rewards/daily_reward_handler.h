#pragma once
// The daily reward calendar of the menu: a row of day tiles, each worth a
// fixed amount of cash, claimed one after the other. The first day can be
// claimed at once; each later one opens 24 hours after the previous claim
// (wall-clock time, see daily_reward_clock.h) and until then the current
// tile counts down. A missed day loses nothing: the next tile waits until it
// is claimed. The calendar ends after the last tile.
//
// Stored: "PlayDate" (local date and time of the last claim, or of the
// first start; forms in daily_reward_date.h) and "Day" (days claimed so far,
// the index of the next tile).
//
// Every tile has a Button and, found by name below it, "StatusText",
// "DayText", "CashAmountText" (labels) and "Highlight" (shown on the tile
// that can be claimed); its sixth child (index 5, the tile's gold picture)
// sits lower on the tiles still to come and is raised on the tile that
// counts down.
//
// Put the handler on an object that stays active for the whole menu scene
// (not on the panel): its countdown is a timed sequence, which would stop
// whenever the panel is closed.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/type_registry.h"
#include "game/rewards/daily_reward_clock.h"

namespace dm {
class Button;
class Text;
}  // namespace dm

namespace dm::game {

class GamePlayUIController;

class DailyRewardHandler : public Component {
  DM_COMPONENT(DailyRewardHandler)
 public:
  static void Register(TypeBuilder<DailyRewardHandler>& t);

  // Set in the scene.
  GamePlayUIController* gamePlayUIController = nullptr;
  std::vector<GameObject*> Days;
  std::vector<int> CashRewardAmount;  // per tile, same order; at least as long as Days
  GameObject* DailyRewardPanel = nullptr;
  GameObject* RewardedOrNotPanel = nullptr;
  Text* RewardedOrNotPanelTitleText = nullptr;
  Text* RewardedOrNotPanelDesText = nullptr;

  // State.
  WallTime oldDate{};          // "PlayDate" as read: the base of the countdown
  bool StartCounting = false;  // true once the current tile can be claimed
  int CurrentDay = 0;          // index of the current tile, a copy of "Day"

  // Lays the calendar out on the first frame.
  void Start() override;
  // The click handler of every tile: claims the current tile, when it is open.
  void CollectDailyReward();
  // Closes the result pop-up (scheduled by name after a claim).
  void CoinsRewarded();

  // The number of tiles in the calendar.
  int DayCount() const;
  std::string OldDateText() const;

  // Where the tiles' sixth child sits (anchored position y).
  static constexpr float kFutureTileChildY = -193.8f;
  static constexpr float kCountingTileChildY = -132.7f;

 private:
  Sequence Counting();
  void StartCountdown();
  void MakeClaimable(int day);
  void ReadStoredDate();
  GameObject* Tile(int day) const;
  Text* TileText(int day, const char* name) const;
  GameObject* TileChild(int day, const char* name) const;
  Button* TileButton(int day) const;
  void PlaceSixthChild(int day, float y) const;
};

}  // namespace dm::game
