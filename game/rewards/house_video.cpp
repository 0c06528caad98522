/*
 * Shows a full-screen promotion card with a countdown and reports once whether it was watched to
 * the end. Present builds the UI in code, hands the callback to a HouseVideoCard on the root and
 * starts its clock. From then on Update counts down in real time and Close can end the card early;
 * both lead to Finish, which destroys the card and calls back with true or false.
 */
#include "game/rewards/house_video.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_build.h"

namespace dm::game {

namespace {

Text& Label(GameObject& parent, const char* name, const char* text, float size, glm::vec4 color, glm::vec2 pos,
            glm::vec2 box, bool bold) {
  GameObject& go = CreateUiRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, box);
  Text& t = go.AddComponent<Text>();
  t.SetText(text);
  t.fontSize = size;
  t.color = color;
  t.bold = bold;
  return t;
}
}  // namespace

void HouseVideoCard::Register(TypeBuilder<HouseVideoCard>& t) {
  t.Field("seconds", &HouseVideoCard::seconds);
  t.Handler("Close", &HouseVideoCard::Close);
}

void HouseVideo::Present(float seconds, std::function<void(bool watched)> finished) {
  World& world = World::Current();
  GameObject& root = CreateUiRoot("HouseVideo", 1000);  // over every scene's UI
  world.KeepAcrossLoads(root);                          // a scene change does not cut the video off

  const glm::vec4 amber{1.0f, 0.72f, 0.15f, 1.0f};
  GameObject& shade = CreateUiRect(root, "Shade", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  shade.AddComponent<Image>().color = {0.02f, 0.03f, 0.04f, 0.94f};  // blocks presses to the scene below
  GameObject& card = CreateUiRect(root, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 500});
  card.AddComponent<Image>().color = {0.12f, 0.14f, 0.18f, 1.0f};
  GameObject& stripe = CreateUiRect(card, "Stripe", {0, 1}, {1, 1}, {0, -6}, {0, 12});
  stripe.AddComponent<Image>().color = amber;
  Label(card, "Kicker", "DUNMORAVEL HAULAGE CO.", 26, {0.8f, 0.84f, 0.9f, 1}, {0, 170}, {800, 40}, false);
  Label(card, "Headline", "BIGGER TRUCKS ARE WAITING", 48, amber, {0, 100}, {820, 70}, true);
  Label(card, "Body", "HEAVIER LOADS, STEEPER HILLS, BETTER PAY.\nVISIT THE GARAGE AFTER YOUR NEXT DELIVERY.", 28,
        {1, 1, 1, 1}, {0, 10}, {820, 90}, false);
  HouseVideoCard& player = root.AddComponent<HouseVideoCard>();
  player.seconds = seconds;
  player.finished_ = std::move(finished);
  player.startedAt_ = Time::RealtimeSinceStartup();
  player.countdown_ = &Label(card, "Countdown", "", 30, amber, {0, -150}, {600, 44}, true);

  GameObject& close = CreateUiRect(card, "CloseButton", {1, 1}, {1, 1}, {-46, -46}, {64, 64});
  Image& closeImage = close.AddComponent<Image>();
  closeImage.color = {0.85f, 0.25f, 0.2f, 1};
  Button& b = close.AddComponent<Button>();
  b.targetGraphic = &closeImage;
  b.onClick.AddListener([&player] { player.Close(); });
  Label(close, "X", "X", 34, {1, 1, 1, 1}, {0, 0}, {64, 64}, true);
  // Fills the countdown before Present returns. With seconds at 0 or less it finishes at once, and
  // the callback runs inside this call.
  player.Update();
}

void HouseVideoCard::Update() {
  if (done_ || startedAt_ < 0.0) return;
  const double left = static_cast<double>(seconds) - (Time::RealtimeSinceStartup() - startedAt_);
  if (left <= 1e-6) {
    Finish(true);
    return;
  }
  // Rounded up, so 4.2 seconds left reads 5, and the number does not reach 0 before the card
  // finishes.
  if (countdown_) countdown_->SetText("REWARD IN " + std::to_string(static_cast<int>(std::ceil(left))));
}

void HouseVideoCard::Close() {
  if (!done_) Finish(false);
}

void HouseVideoCard::Finish(bool watched) {
  // Set first, so that a Close or Update during the callback cannot report a second time.
  done_ = true;
  World::Current().Destroy(gameObject());
  // Read after Destroy, so this relies on Destroy leaving the component alive until the method
  // returns.
  auto finished = std::move(finished_);
  if (finished) finished(watched);
}

}  // namespace dm::game
