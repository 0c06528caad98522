/*
 * Builds a small notice card on its own UI root and drives its life from real time.
 * ShowShareNotice either restarts a card that is already up or builds root, card, stripe and
 * label, hands the component pointers to them and starts it. From then on Update derives the
 * opacity from the card's age, Apply writes it to the three colours, and the root is destroyed
 * once the opacity reaches zero.
 */
#include "game/custom/feedback_share_notice.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_build.h"

namespace dm::game {

namespace {
constexpr glm::vec4 kCardColor{0.10f, 0.12f, 0.16f, 0.96f};
constexpr glm::vec4 kAccent{1.0f, 0.72f, 0.15f, 1.0f};
constexpr glm::vec4 kTextColor{0.95f, 0.96f, 0.98f, 1.0f};

}  // namespace

void ShareNoticeCard::Register(TypeBuilder<ShareNoticeCard>& t) {
  t.Field("shownSeconds", &ShareNoticeCard::shownSeconds);
  t.Field("fadeSeconds", &ShareNoticeCard::fadeSeconds);
  t.Readout("Opacity", &ShareNoticeCard::Opacity);
}

void ShowShareNotice(const std::string& text) {
  World& world = World::Current();
  // Reusing the live card keeps a second root from stacking on the first; only its text and clock
  // change.
  if (ShareNoticeCard* shown = world.FindFirst<ShareNoticeCard>()) {
    shown->Restart(text);
    return;
  }
  GameObject& root = CreateUiRoot("ShareNotice", 1100);  // over every scene's UI and the house video
  world.KeepAcrossLoads(root);                           // a scene change does not cut it off

  // Bottom centre, clear of the menu's main buttons; it takes no presses.
  GameObject& card = CreateUiRect(root, "Card", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 58.0f}, {560.0f, 76.0f});
  Image& cardImage = card.AddComponent<Image>();
  cardImage.color = kCardColor;
  cardImage.raycastTarget = false;
  GameObject& stripe = CreateUiRect(card, "Stripe", {0.0f, 0.0f}, {0.0f, 1.0f}, {6.0f, 0.0f}, {12.0f, 0.0f});
  Image& stripeImage = stripe.AddComponent<Image>();
  stripeImage.color = kAccent;
  stripeImage.raycastTarget = false;
  GameObject& label = CreateUiRect(card, "Text", {0.0f, 0.0f}, {1.0f, 1.0f}, {6.0f, 0.0f}, {-28.0f, 0.0f});
  Text& labelText = label.AddComponent<Text>();
  labelText.fontSize = 28.0f;
  labelText.bold = true;
  labelText.color = kTextColor;

  // The pointers must be set before Restart: it skips a null label, so the text would be lost.
  ShareNoticeCard& notice = root.AddComponent<ShareNoticeCard>();
  notice.card_ = &cardImage;
  notice.stripe_ = &stripeImage;
  notice.label_ = &labelText;
  notice.Restart(text);
}

void ShareNoticeCard::Restart(const std::string& text) {
  if (label_) label_->SetText(text);
  startedAt_ = Time::RealtimeSinceStartup();
  opacity_ = 1.0f;
  Apply();
}

void ShareNoticeCard::Update() {
  const double age = Time::RealtimeSinceStartup() - startedAt_;
  const double fade = std::max(static_cast<double>(fadeSeconds), 1e-3);
  // With 2 s shown and 0.5 s fading, age 1 gives 3, clamped to 1; age 2.25 gives 0.5; age 2.5
  // gives 0. The minimum fade above avoids dividing by zero.
  opacity_ = static_cast<float>(std::clamp(1.0 - (age - static_cast<double>(shownSeconds)) / fade, 0.0, 1.0));
  Apply();
  if (opacity_ <= 0.0f) World::Current().Destroy(gameObject());
}

void ShareNoticeCard::Apply() {
  // Scales the constant's alpha, not the current one, which would compound at each call. At half
  // opacity the card gets 0.96 * 0.5 = 0.48.
  if (card_) card_->color.a = kCardColor.a * opacity_;
  if (stripe_) stripe_->color.a = kAccent.a * opacity_;
  if (label_) label_->color.a = kTextColor.a * opacity_;
}

}  // namespace dm::game
