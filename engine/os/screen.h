#pragma once
// What the game asks of the screen: whether it may go to sleep while the
// game runs. The window backend applies it (a desktop screensaver is held
// off while the game says never).
namespace dm {

class Screen {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
  static void SetSleepTimeout(int timeout);
  static int SleepTimeout();
};

}  // namespace dm
