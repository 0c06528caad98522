/*
 * Keeps the last copied text in a process-wide string and passes it on to SDL's desktop clipboard
 * when video is up.
 */
#include "engine/os/clipboard.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace dm {

namespace {
std::string& ProcessCopy() {
  static std::string text;
  return text;
}
}  // namespace

bool Clipboard::SetText(const std::string& text) {
  // Stored before SDL is tried, so a refusal cannot lose it.
  ProcessCopy() = text;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;  // no desktop: the process copy is the clipboard
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning(std::string("Cannot copy to the desktop clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

const std::string& Clipboard::Text() { return ProcessCopy(); }

}  // namespace dm
