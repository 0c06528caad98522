/*
 * Turns instants into fixed-width local date text and back, and elapsed waits into the countdown
 * label. Writing goes through Format, with the separator as the one difference between the two
 * forms. Parsing walks the text from left to right with a shared position, checks the ranges, and
 * then lets mktime apply the zone rules. The text holds whole seconds, so a date read back may
 * differ from the one written by a fraction of a second.
 */
#include "game/rewards/daily_reward_date.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace dm::game {

namespace {

std::string Format(WallTime time, char dateSeparator) {
  const std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&t, &local);
  char out[80];
  std::snprintf(out, sizeof out, "%04d%c%02d%c%02d %02d:%02d:%02d", local.tm_year + 1900, dateSeparator,
                local.tm_mon + 1, dateSeparator, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return out;
}

// Reads exactly `width` digits at `pos`.
bool Digits(std::string_view s, size_t& pos, size_t width, int& value) {
  if (pos + width > s.size()) return false;
  value = 0;
  for (size_t i = 0; i < width; ++i) {
    const char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += width;
  return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

// The month must be 1 to 12, as it indexes the table. For February, 2024 and 2000 give 29 days,
// 1900 and 2023 give 28.
int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::string FormatPlayDate(WallTime time) { return Format(time, '-'); }
std::string FormatFirstStartPlayDate(WallTime time) { return Format(time, '/'); }

std::optional<WallTime> ParsePlayDate(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  size_t pos = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!Digits(text, pos, 4, year)) return std::nullopt;
  if (pos >= text.size() || (text[pos] != '-' && text[pos] != '/')) return std::nullopt;
  // Kept so that the second separator must match the first: 2024-05/01 is refused.
  const char separator = text[pos++];
  if (!Digits(text, pos, 2, month) || !Expect(text, pos, separator) || !Digits(text, pos, 2, day)) return std::nullopt;
  if (pos >= text.size() || (text[pos] != ' ' && text[pos] != 'T')) return std::nullopt;
  ++pos;
  // The last test refuses anything left after the seconds, such as a fraction or a zone mark.
  if (!Digits(text, pos, 2, hour) || !Expect(text, pos, ':') || !Digits(text, pos, 2, minute) ||
      !Expect(text, pos, ':') || !Digits(text, pos, 2, second) || pos != text.size())
    return std::nullopt;
  // The month test comes before DaysInMonth, which would otherwise read outside its table for
  // month 0 or 13.
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59)
    return std::nullopt;
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;  // the zone's rules say whether summer time applies
  const std::time_t t = std::mktime(&local);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return std::chrono::system_clock::from_time_t(t);
}

// With 3661 seconds gone, left is 82738, which gives 22, 58 and 58 + 1: "22 : 58 : 59". Taking a
// second off and adding it back is what makes a full minute read 60 rather than 0.
std::string CountdownText(std::chrono::seconds elapsed) {
  // The time left to a whole day, less one second, split into hours,
  // minutes and seconds; the seconds then shown one higher (60 to 1).
  const long long left = 24LL * 3600 - static_cast<long long>(elapsed.count()) - 1;
  if (left < 0) return "0 : 0 : 0";  // a whole day has passed: the tile opens
  return std::to_string(left / 3600) + " : " + std::to_string(left / 60 % 60) + " : " + std::to_string(left % 60 + 1);
}

// After 86399.9 seconds this gives 86399, so the label reads "0 : 0 : 1" until the day is
// complete.
std::chrono::seconds ElapsedSeconds(WallTime since, WallTime now) {
  return std::chrono::duration_cast<std::chrono::seconds>(now - since);
}

}  // namespace dm::game
