#pragma once
// Platform events to the UI: the window's event pump hands every event here
// as well as to Input::Feed.
//   mouse (left button, moves)  -> pointer 0
//   touches                     -> one pointer per finger (ids from 1 up)
//   text input, Backspace/Enter -> the focused input field
//   window resize               -> UiScreen size (framebuffer pixels)
// Window positions (origin top-left, window units) become screen pixels
// with the origin bottom-left, through the last resize's framebuffer to
// window ratio.
#include "engine/platform/events.h"

namespace dm {

// True when the UI used the event: a press that went down on the UI, or a
// key or text that a focused input field took. Game input may then ignore it.
bool FeedUiEvent(const Event& event);
// Forgets finger ids and the window ratio (tests, a new window).
void ResetUiEventFeed();

}  // namespace dm
