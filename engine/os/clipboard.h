#pragma once
// The clipboard: text the player can paste into another program. With the
// SDL video system up the text goes to the desktop's clipboard; without it
// (headless runs, tests) it stays in a clipboard of this process. Either way
// Text() gives back what this process last copied, for tests and scripts.
#include <string>

namespace dm {

class Clipboard {
 public:
  // False when the desktop refused the text (logged); the process copy is
  // kept all the same.
  static bool SetText(const std::string& text);
  // What this process last copied ("" before any copy).
  static const std::string& Text();
};

}  // namespace dm
