#pragma once
// The debug log: one line of text per entry, written to stderr and to the
// trace (as "log" events). Errors that the player never sees go here too.
#include <string_view>

namespace dm {

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  // Silences stderr (tests that provoke errors on purpose); the trace still gets them.
  static void SetQuiet(bool quiet);
};

}  // namespace dm
