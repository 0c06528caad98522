#pragma once
// Asks the operating system to open a link (web page, store page, mail)
// with the desktop's opener. The link goes to the opener as one argument,
// never through a command interpreter, so no text in it can run anything.
#include <string>

namespace dm {

class Os {
 public:
  // True when the opener was started. An empty or placeholder link is
  // handed over as it is; a failure is logged, never fatal.
  static bool OpenUrl(const std::string& url);
  // Tests and headless runs record links instead of opening them.
  static void SetOpenRecorder(void (*recorder)(const std::string& url));
};

}  // namespace dm
