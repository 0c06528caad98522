/*
 * Stores the requested sleep timeout in one process-wide value, initially kSystemSetting.
 */
#include "engine/os/screen.h"

namespace dm {

namespace {
int gSleepTimeout = Screen::kSystemSetting;
}

void Screen::SetSleepTimeout(int timeout) { gSleepTimeout = timeout; }
int Screen::SleepTimeout() { return gSleepTimeout; }

}  // namespace dm
