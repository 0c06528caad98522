#pragma once
// The text forms of the preference "PlayDate" (when the last daily reward
// was claimed) and the countdown's numbers.
//
// "PlayDate" holds local time: it is what the player's device showed at the
// claim, so a hand-read preference file makes sense. It is written in one
// of two forms, both fixed digits that read the same in every language and
// region setting:
//   "yyyy/MM/dd HH:mm:ss"  at the very first start (no claim yet)
//   "yyyy-MM-dd HH:mm:ss"  after every claim
// One parser reads both back. A local time is turned into an instant with
// the device's time-zone rules, so the 24-hour wait is 24 real hours even
// across a daylight-saving change.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "game/rewards/daily_reward_clock.h"

namespace dm::game {

// "yyyy-MM-dd HH:mm:ss", local time (the form written after a claim).
std::string FormatPlayDate(WallTime time);
// "yyyy/MM/dd HH:mm:ss", local time (the form written at the first start).
std::string FormatFirstStartPlayDate(WallTime time);
// Reads either form (date parts joined by '-' or by '/', the same both
// times; a space or 'T' before the time; spaces around are ignored). Empty
// when the text is not such a date or names no real day (2023-02-29, 25:00).
std::optional<WallTime> ParsePlayDate(std::string_view text);

// The countdown label for a wait that has run `elapsed` (whole seconds
// since the last claim): "H : M : S" of the time left to a whole day, with
// the seconds running from 60 down to 1 ("23 : 59 : 60" right after a claim,
// "0 : 0 : 1" one second before the next tile opens). When the device clock
// was moved back (a negative elapsed time) the hours count on past 23.
std::string CountdownText(std::chrono::seconds elapsed);

// The whole seconds of now - since, cut towards zero.
std::chrono::seconds ElapsedSeconds(WallTime since, WallTime now);

}  // namespace dm::game
