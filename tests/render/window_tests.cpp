// The platform window: headless mode, the offscreen context, and the event pump translating
// SDL events (injected with SDL_PushEvent) into our own structs.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/display_env.h"
#include "engine/platform/window.h"

namespace dm {
namespace {

// Exercises a Window from the outside: creating it with good and bad options, then feeding SDL
// events in and checking the structs that come out. The WindowEvents fixture opens a 64 by 48
// window; its event tests push onto SDL's process-wide queue, poll the window and unpack the
// variants with get_if. Because that queue is shared, the fixture drains it before the test body
// runs, so exact event counts hold. Where no window can be created the fixture's tests are
// skipped, while the headless and option checks do without it.
TEST(HeadlessWindow, HasNoGlAndAnEmptyEventPump) {
  WindowOptions o;
  o.headless = true;
  std::string error;
  auto w = Window::Create(o, &error);
  ASSERT_TRUE(w) << error;
  EXPECT_TRUE(w->IsHeadless());
  EXPECT_FALSE(w->HasGl());
  std::vector<Event> events;
  EXPECT_TRUE(w->PollEvents(events));
  EXPECT_TRUE(events.empty());
  // The options set no size, so 1280 by 720 are the defaults, reported as the drawable size even
  // with no real window.
  EXPECT_EQ(w->DrawableWidth(), 1280);
  EXPECT_EQ(w->DrawableHeight(), 720);
  w->SwapBuffers();  // harmless without a window
}

// Only the width is bad here; one non-positive dimension is enough to get a null window and a
// message.
TEST(WindowOptionsCheck, NonPositiveSizeIsRefused) {
  WindowOptions o;
  o.width = 0;
  std::string error;
  EXPECT_FALSE(Window::Create(o, &error));
  EXPECT_NE(error.find("width and height must be positive"), std::string::npos) << error;
}

class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions o;
    o.width = 64;
    o.height = 48;
    std::string error;
    window = Window::Create(o, &error);
    // Skipping in SetUp keeps the test body from running, so the tests can use the window without
    // a null check.
    if (!window) GTEST_SKIP() << "no window: " << error;
    // Opening a window can queue SDL events of its own, which would upset the exact counts checked
    // later.
    std::vector<Event> drain;
    window->PollEvents(drain);
  }
  // Drops the result of PollEvents, so the quit test polls the window directly to see it turn
  // false.
  std::vector<Event> Pump() {
    std::vector<Event> out;
    window->PollEvents(out);
    return out;
  }
  std::unique_ptr<Window> window;
};

TEST_F(WindowEvents, OffscreenContextIsCoreProfile) {
  EXPECT_TRUE(window->HasGl());
  EXPECT_NE(window->GlVersion().find("Core Profile"), std::string::npos) << window->GlVersion();
  EXPECT_EQ(window->IsOffscreen(), NoDisplayAvailable() || std::getenv("SDL_VIDEODRIVER") != nullptr);
}

TEST_F(WindowEvents, KeysTranslateWithModifiersAndRepeat) {
  struct Case {
    SDL_Keycode sdl;
    Key key;
  };
  // Both Enter keys fold into one Key value. Caps Lock stands for a key without a mapping: its
  // event still arrives, as Unknown and with its scancode.
  const Case cases[] = {{SDLK_a, Key::A},
                        {SDLK_z, Key::Z},
                        {SDLK_7, Key::Num7},
                        {SDLK_LEFT, Key::Left},
                        {SDLK_RETURN, Key::Enter},
                        {SDLK_KP_ENTER, Key::Enter},
                        {SDLK_F5, Key::F5},
                        {SDLK_LSHIFT, Key::LeftShift},
                        {SDLK_CAPSLOCK, Key::Unknown}};
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = c.sdl;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(c.sdl);
    // A left Shift with a right Ctrl shows that the side is dropped: the result is exactly
    // ModShift | ModCtrl.
    e.key.keysym.mod = KMOD_LSHIFT | KMOD_RCTRL;
    e.key.repeat = 1;
    SDL_PushEvent(&e);
    const std::vector<Event> events = Pump();
    ASSERT_EQ(events.size(), 1u);
    const KeyEvent* k = std::get_if<KeyEvent>(&events[0]);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->key, c.key) << SDL_GetKeyName(c.sdl);
    EXPECT_TRUE(k->down);
    EXPECT_TRUE(k->repeat);
    EXPECT_EQ(k->mods, ModShift | ModCtrl);
    EXPECT_EQ(k->scancode, static_cast<int>(e.key.keysym.scancode));
  }
}

TEST_F(WindowEvents, PointerTouchTextAndQuit) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 10;
  e.button.y = 20;
  e.button.clicks = 2;
  SDL_PushEvent(&e);
  // The event is a union, so it is cleared before reuse to keep old fields out of the next event.
  // SDL_PushEvent has already copied the previous one.
  e = SDL_Event{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = -3;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.75f;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "\xC3\xA9t\xC3\xA9");
  SDL_PushEvent(&e);

  std::vector<Event> events = Pump();
  ASSERT_EQ(events.size(), 4u);
  const auto* m = std::get_if<MouseButtonEvent>(&events[0]);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->button, MouseButton::Right);
  EXPECT_TRUE(m->down);
  EXPECT_EQ(m->x, 10.0f);
  EXPECT_EQ(m->clicks, 2);
  const auto* w = std::get_if<MouseWheelEvent>(&events[1]);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->dy, -3.0f);
  const auto* t = std::get_if<TouchEvent>(&events[2]);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->phase, TouchPhase::Down);
  EXPECT_EQ(t->finger, 7);
  // Touch positions stay fractions of the window: 0.75 comes out as 0.75, not as pixel 36 of 48.
  EXPECT_EQ(t->y, 0.75f);
  const auto* text = std::get_if<TextInputEvent>(&events[3]);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), "\xC3\xA9t\xC3\xA9");

  e = SDL_Event{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  events.clear();
  // A quit is both listed as an event and signalled by the false result, and QuitRequested still
  // reports it afterwards.
  EXPECT_FALSE(window->PollEvents(events));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<QuitEvent>(events[0]));
  EXPECT_TRUE(window->QuitRequested());
}

TEST_F(WindowEvents, SizeChangesReportWindowAndDrawableSizes) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  SDL_PushEvent(&e);
  e.window.event = SDL_WINDOWEVENT_MOVED;  // not reported
  SDL_PushEvent(&e);
  const std::vector<Event> events = Pump();
  ASSERT_EQ(events.size(), 1u);
  const auto* r = std::get_if<ResizeEvent>(&events[0]);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->width, window->Width());
  EXPECT_EQ(r->drawableWidth, window->DrawableWidth());
  // The pushed event leaves its own size fields at zero, so a positive height cannot have come
  // from them.
  EXPECT_GT(r->drawableHeight, 0);
}

// The pump acts on F11 while polling, so the mode has already changed when Pump returns.
TEST_F(WindowEvents, F11TogglesFullscreen) {
  EXPECT_FALSE(window->IsFullscreen());
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&e);
  const std::vector<Event> events = Pump();
  ASSERT_EQ(events.size(), 1u);  // the key still reaches the game
  EXPECT_TRUE(window->IsFullscreen());
  window->SetFullscreen(false);
  EXPECT_FALSE(window->IsFullscreen());
}

}  // namespace
}  // namespace dm
