// Links go to the desktop's opener as one argument, never through a shell.
#include "engine/os/open_url.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/engine/temp_dir.h"

namespace dm::test {
namespace {

// Puts a shell script named xdg-open first on PATH, has Os::OpenUrl start it, and compares the
// arguments the script wrote down with the link that was passed. OpenUrl finds the script through
// PATH and the script finds its output file through OPENED, so both must be set before the call. A
// second test leaves PATH with no opener at all and expects a plain false.
TEST(OpenUrl, TheLinkReachesTheOpenerVerbatim) {
  TempDir dir;
  // A stand-in opener that writes down its arguments, one per line.
  dir.Write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$OPENED\"\n");
  chmod(dir.File("bin/xdg-open").c_str(), 0755);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.File("bin") + ":" + oldPath).c_str(), 1);
  const char* links[] = {"https://example.invalid/store?id=1&ref=menu", "mailto:a@b.invalid?subject=Hi%20there",
                         "x; touch pwned; $(touch pwned2) `touch pwned3`", ""};
  for (const char* link : links) {
    setenv("OPENED", dir.File("opened.txt").c_str(), 1);
    // Removed for each link, so the poll below cannot take the previous link's text for this
    // one's.
    std::remove(dir.File("opened.txt").c_str());
    ASSERT_TRUE(Os::OpenUrl(link));
    // The opener may still be running when OpenUrl returns, so this waits up to 200 * 10 ms = 2 s.
    // The empty link ends the wait too, since the script still writes a newline for it.
    for (int i = 0; i < 200 && dir.Read("opened.txt").empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(dir.Read("opened.txt"), std::string(link) + "\n") << link;
  }
  EXPECT_EQ(dir.Read("pwned"), "");
  EXPECT_FALSE(std::ifstream(dir.File("pwned")).good());
  setenv("PATH", oldPath.c_str(), 1);
}

TEST(OpenUrl, AMissingOpenerIsLoggedNotFatal) {
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", "/nonexistent", 1);
  EXPECT_FALSE(Os::OpenUrl("https://example.invalid/"));
  setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
}  // namespace dm::test
