// The scene pieces the menu generator writes (tools/scenes/panels/ui_effects.py)
// load with every field and binding they name, and work as wired: a press
// flashes the outline, the toggle opens the opacity slider and its value
// reaches the controls, a panel's cards slide in with the sound.
#include "engine/data/scene_file.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/ui/on_pressed.h"
#include "game/ui/transparency.h"
#include "game/ui/ui_transition.h"
#include "tests/ui_effects/ui_effects_fixture.h"

namespace dm::test {
namespace {

TEST_F(UiEffectsTest, GeneratedDemoSceneLoadsAndWorksAsWired) {
#ifndef DM_UI_EFFECTS_DEMO
  GTEST_SKIP() << "python3 was not found when the build was configured: the demo scene was not generated";
#else
  Prefs::SetFloat("Transparency", 1.0f);
  Prefs::SetString("TransparencyFirstTime", "Yes");
  nlohmann::json doc;
  std::string error;
  ASSERT_TRUE(ReadJsonFile(DM_UI_EFFECTS_DEMO, doc, error)) << error;
  ASSERT_TRUE(LoadSceneDocument(engine.world(), doc, DM_UI_EFFECTS_DEMO, error)) << error;
  World& w = engine.world();
  Frames(1);

  GameObject* press = w.FindByPath("FrontCanvas/PressMe");
  GameObject* outline = w.FindByPath("FrontCanvas/PressMe/Outline");
  ASSERT_TRUE(press && outline);
  EXPECT_FALSE(outline->activeSelf());
  EventSystem::Instance().PointerDown(1, Centre(*press));
  EXPECT_TRUE(outline->activeSelf());
  EventSystem::Instance().PointerUp(1, Centre(*press));
  EXPECT_FALSE(outline->activeSelf());

  GameObject* slider = w.FindByPath("FrontCanvas/Controls/Slider");
  GameObject* toggle = w.FindByPath("FrontCanvas/Controls/Toggle");
  ASSERT_TRUE(slider && toggle);
  EXPECT_FALSE(slider->activeSelf());
  EventSystem::Instance().PointerDown(1, Centre(*toggle));
  EventSystem::Instance().PointerUp(1, Centre(*toggle));
  EXPECT_TRUE(slider->activeSelf());
  slider->GetComponent<Slider>()->SetValue(0.4f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Transparency"), 0.4f);
  EXPECT_FLOAT_EQ(w.FindByPath("FrontCanvas/Controls/Gas")->GetComponent<Image>()->color.a, 0.4f);

  GameObject* cards = w.FindByPath("FrontCanvas/Cards");
  GameObject* card = w.FindByPath("FrontCanvas/Cards/Card1");
  ASSERT_TRUE(cards && card);
  cards->SetActive(true);
  EXPECT_EQ(SfxCount("Transition"), 1);
  EXPECT_POS(Pos(*card), 150.0f, -600.0f);
  Frames(30);
  EXPECT_POS(Pos(*card), 150.0f, 0.0f);
#endif
}

}  // namespace
}  // namespace dm::test
