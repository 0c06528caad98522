/*
 * Runs zenity or kdialog as a child process and takes the chosen path from its standard output.
 * Available names a usable program, Start spawns it on a pipe, and Poll is called repeatedly until
 * it answers something other than Waiting; Stop ends a dialog early. The process id and the pipe's
 * read end are set together by Start and cleared by Poll or Stop, which also collect the child's
 * exit status.
 */
#include "packages/gallery/desktop_dialog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/platform/display_env.h"

extern char** environ;

namespace dm::gallery {

namespace {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    // A missing colon gives npos, cut here to the string's size: "/usr/bin:/bin" yields 0 to 8,
    // then 9 to 13, and start becomes 14, which ends the loop.
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// True in runs without a window the player can see.
bool Headless() {
  if (NoDisplayAvailable()) return true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

std::vector<std::string> Arguments(const std::string& program, const std::string& title, const std::string& folder) {
  if (program == "kdialog")
    return {"kdialog",           "--title", title,
            "--getopenfilename", folder,    "*.png *.jpg *.jpeg *.bmp *.gif *.tga *.PNG *.JPG *.JPEG|Pictures"};
  std::string start = folder;
  // With a trailing slash zenity opens the folder itself instead of preselecting it in its parent.
  if (!start.empty() && start.back() != '/') start += '/';
  return {"zenity", "--file-selection", "--title=" + title, "--filename=" + start,
          "--file-filter=Pictures | *.png *.jpg *.jpeg *.bmp *.gif *.tga *.PNG *.JPG *.JPEG"};
}

}  // namespace

std::string DesktopDialog::Available() {
  if (Headless()) return {};
  for (const char* program : {"zenity", "kdialog"})
    if (OnPath(program)) return program;
  return {};
}

bool DesktopDialog::Start(const std::string& program, const std::string& title, const std::string& folder,
                          std::string& error) {
  Stop();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe for the file dialog: ") + std::strerror(errno);
    return false;
  }
  std::vector<std::string> args = Arguments(program, title, folder);
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged until the spawn returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);  // dup2 clears close-on-exec
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end, the pipe could never report its end.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    error = "cannot start " + program + ": " + std::strerror(rc);
    return false;
  }
  // Without O_NONBLOCK the read in Drain would hold the frame until the player answers.
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  pid_ = pid;
  out_ = fds[0];
  answer_.clear();
  return true;
}

void DesktopDialog::Drain() {
  if (out_ < 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n > 0) {
      // Bytes past the limit are still read but dropped, so the child cannot block on a full pipe.
      if (answer_.size() < 65536) answer_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // nothing more for now (EAGAIN) or the end
  }
}

DesktopDialog::Outcome DesktopDialog::Poll(std::string& path) {
  if (pid_ <= 0) return Outcome::Cancelled;
  Drain();
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == 0) return Outcome::Waiting;
  // The dialog may write its answer and exit between the first Drain and waitpid, so the pipe is
  // emptied again before it is closed.
  Drain();
  pid_ = 0;
  close(out_);
  out_ = -1;
  std::string answer = answer_;
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  const bool chosen = done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !answer.empty() &&
                      answer.find('\n') == std::string::npos;
  if (!chosen) return Outcome::Cancelled;
  path = answer;
  return Outcome::Chosen;
}

void DesktopDialog::Stop() {
  if (pid_ > 0) {
    // Asked politely first; a dialog that does not end within a fifth of a second is killed.
    kill(pid_, SIGTERM);
    int status = 0;
    bool reaped = false;
    for (int i = 0; i < 50 && !reaped; ++i) {
      // Nonzero also covers an error from waitpid, when there is no child left to wait for.
      reaped = waitpid(pid_, &status, WNOHANG) != 0;
      if (!reaped) usleep(4000);
    }
    if (!reaped) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    pid_ = 0;
  }
  if (out_ >= 0) {
    close(out_);
    out_ = -1;
  }
}

}  // namespace dm::gallery
