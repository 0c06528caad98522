// Lifting elements above an overlay: moved under the holder while the
// overlay shows and back after, and an element given its own front canvas.
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/ui/bring_to_front.h"
#include "tests/ui_effects/ui_effects_fixture.h"

namespace dm::test {
namespace {

using game::BringOnFrontOrBack;
using game::TutorialSystem;

// Sets up a bar with two elements and an inactive overlay that carries the lifting component and
// its holder. The tests drive the component only by showing and hiding the overlay, and each test
// decides whether a holder is set.
class BringOnFrontTest : public UiEffectsTest {
 protected:
  void SetUp() override {
    UiEffectsTest::SetUp();
    GameObject& canvas = MakeCanvas();
    bar = &MakeRect(canvas, "Bar", {0, -300}, {1280, 100});
    for (int i = 0; i < 2; ++i) {
      GameObject& e = MakeRect(*bar, "Button" + std::to_string(i), {100.0f * static_cast<float>(i), 5}, {80, 80});
      // Differs from the anchored position above, so the tests can tell that both values survive a
      // change of parent.
      e.transform().SetLocalPosition({3.0f, 4.0f, 0.0f});
      elements.push_back(&e);
    }
    overlay = &MakeRect(canvas, "Overlay", {0, 0}, {1280, 720}, false);
    // The holder's centre is not the bar's, so a move that kept the screen place would have to
    // change the elements' anchored numbers, and the checks would see it.
    holder = &MakeRect(*overlay, "Holder", {50, 50}, {1280, 720});
    lift = &overlay->AddComponent<BringOnFrontOrBack>();
    lift->Elements = elements;
  }
  GameObject* bar = nullptr;
  GameObject* overlay = nullptr;
  GameObject* holder = nullptr;
  std::vector<GameObject*> elements;
  BringOnFrontOrBack* lift = nullptr;
};

TEST_F(BringOnFrontTest, ElementsMoveUnderTheHolderWhileTheOverlayShowsKeepingTheirPlaces) {
  lift->TempInstructionsHolder = holder;
  // The second round shows that hiding left the elements and OldParent fit for another lift.
  for (int round = 0; round < 2; ++round) {
    overlay->SetActive(true);
    EXPECT_EQ(lift->OldParent, bar);
    for (size_t i = 0; i < elements.size(); ++i) {
      EXPECT_EQ(elements[i]->transform().Parent(), &holder->transform());
      EXPECT_POS(Pos(*elements[i]), 100.0f * static_cast<float>(i), 5.0f);
      EXPECT_EQ(elements[i]->transform().LocalPosition(), glm::vec3(3.0f, 4.0f, 0.0f));
    }
    overlay->SetActive(false);
    for (GameObject* e : elements) {
      EXPECT_EQ(e->transform().Parent(), &bar->transform());
      EXPECT_EQ(e->transform().LocalPosition(), glm::vec3(3.0f, 4.0f, 0.0f));
    }
  }
}

TEST_F(BringOnFrontTest, WithoutAHolderNothingMoves) {
  overlay->SetActive(true);
  overlay->SetActive(false);
  for (GameObject* e : elements) EXPECT_EQ(e->transform().Parent(), &bar->transform());
}

TEST_F(UiEffectsTest, BringOnFrontDrawsTheObjectAboveTheRestOfTheUi) {
  GameObject& canvas = MakeCanvas();
  GameObject& target = MakeRect(canvas, "Target", {0, 0}, {100, 100});
  target.AddComponent<Image>();
  Button& button = target.AddComponent<Button>();
  // Covers the whole screen, the target's centre included.
  GameObject& cover = MakeRect(canvas, "Cover", {0, 0}, {1280, 720});
  cover.AddComponent<Image>();  // drawn later: it takes the pointer
  const glm::vec2 centre = Centre(target);
  // Without this check the last one could pass with no lift at all, the button having been on top
  // from the start.
  ASSERT_NE(EventSystem::Instance().HandlerAt(centre), &button);

  auto& tutorial = engine.world().CreateObject("Tutorial").AddComponent<TutorialSystem>();
  tutorial.BringOnFront(&target);
  tutorial.BringOnFront(&target);  // again: the same canvas
  tutorial.BringOnFront(nullptr);  // nothing to lift
  // Stops the test here if the count is wrong, since the next line dereferences the canvas.
  ASSERT_EQ(target.GetComponents<Canvas>().size(), 1u);
  const Canvas& own = *target.GetComponent<Canvas>();
  EXPECT_TRUE(own.overrideSorting);
  EXPECT_EQ(own.sortingOrder, 2);
  EXPECT_EQ(EventSystem::Instance().HandlerAt(centre), &button);
}

}  // namespace
}  // namespace dm::test
