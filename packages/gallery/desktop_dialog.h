#pragma once
// The desktop's own file dialog (zenity on GNOME-like desktops, kdialog on
// KDE), used instead of the in-game browser when one is installed and the
// game has a display. The program is started with posix_spawnp and its
// arguments as separate words, never through a command interpreter, so no
// title or folder name can run anything; its answer is read from a pipe
// without blocking the frame.
#include <sys/types.h>

#include <string>

namespace dm::gallery {

class DesktopDialog {
 public:
  DesktopDialog() = default;
  DesktopDialog(const DesktopDialog&) = delete;
  DesktopDialog& operator=(const DesktopDialog&) = delete;
  ~DesktopDialog() { Stop(); }

  // "zenity" or "kdialog" when found on PATH and a display is there (not in
  // headless or offscreen runs); "" otherwise.
  static std::string Available();

  // Starts the dialog; false with the reason when it cannot be started.
  bool Start(const std::string& program, const std::string& title, const std::string& folder, std::string& error);
  bool Running() const { return pid_ > 0; }

  enum class Outcome { Waiting, Chosen, Cancelled };
  // Reads what the dialog wrote so far; once it has ended, Chosen with the
  // file in `path`, or Cancelled (closed, or it failed).
  Outcome Poll(std::string& path);

  // Closes a dialog still open (the player cancelled in the game).
  void Stop();

 private:
  void Drain();
  pid_t pid_ = 0;
  int out_ = -1;
  std::string answer_;
};

}  // namespace dm::gallery
