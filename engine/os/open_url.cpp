#include "engine/os/open_url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/trace.h"

extern char** environ;

namespace dm {

namespace {
void (*gRecorder)(const std::string&) = nullptr;
}

void Os::SetOpenRecorder(void (*recorder)(const std::string& url)) { gRecorder = recorder; }

bool Os::OpenUrl(const std::string& url) {
  Trace::Emit("open", {{"url", url}});
  if (gRecorder) {
    gRecorder(url);
    return true;
  }
  // posix_spawnp runs xdg-open directly with the link as its only argument.
  std::string program = "xdg-open";
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Warning("Cannot open \"" + url + "\": " + std::strerror(rc));
    return false;
  }
  // Reap the opener when it ends, so that no zombie is left behind.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace dm
