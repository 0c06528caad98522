#pragma once
// A settings panel made in code: a concrete settings component (the menu
// controller stands in for it in the game) with every row label, tile strip,
// section, mode button, preview and slider it refers to, on top of the game
// fixture (empty data folder and preference store). The renderer's settings
// and the vehicle input mode are process-wide: each test starts them afresh.
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/trace.h"
#include "engine/graphics/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_effects.h"
#include "game/game_state/game_controller.h"
#include "game/menu/menu_settings.h"
#include "packages/vehicle/vehicle_settings.h"
#include "tests/game/game_fixture.h"

namespace dm::test {

class TestSettings final : public game::MenuSettings {
  DM_COMPONENT(TestSettings)
 public:
  static void Register(TypeBuilder<TestSettings>& t) { RegisterSettings(t); }
};

class SettingsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    TypeRegistry::Instance().Register<TestSettings>();
    GraphicsSettings::SetQualityLevel(2);
    vehicle::VehicleSettings::Instance().mobileController = vehicle::MobileController::TouchScreen;
    std::string error;
    ASSERT_TRUE(Trace::Open(dir.File("trace.jsonl"), error)) << error;
    s = &Build();
  }
  void TearDown() override { Trace::Close(); }

  // A fresh menu: the panel and its settings component, awake.
  TestSettings& Build() {
    World& w = engine.world();
    GameObject& root = w.CreateDormant("Menu");
    TestSettings& t = root.AddComponent<TestSettings>();
    auto row = [&](const char* name, int tiles, Text*& label, GameObject*& holder) {
      GameObject& r = w.CreateObject(name, &root.transform());
      label = &w.CreateObject("State", &r.transform()).AddComponent<Text>();
      label->SetText("AS BUILT");
      holder = &w.CreateObject("Tiles", &r.transform());
      for (int i = 1; i <= tiles; ++i)
        w.CreateObject("Option (" + std::to_string(i) + ")", &holder->transform()).AddComponent<Image>().color = {
            0.5f, 0.5f, 0.5f, 1.0f};
    };
    row("Graphics", 5, t.GraphicsStateText, t.GraphicsBg);
    row("Shadows", 4, t.ShadowsStateText, t.ShadowsBg);
    row("AntiAliasing", 4, t.AntiAliasingStateText, t.AntiAliasingBg);
    row("CameraFar", 3, t.CameraFarText, t.CameraFarBg);
    row("Effects", 2, t.EffectsText, t.EffectsBg);
    row("ControlSide", 2, t.ControlSideText, t.ControlSideBg);
    row("Playlist", 2, t.PlaylistRandomStateText, t.PlaylistRandomBg);
    GameObject** panels[] = {&t.DisplaySec, &t.ControlSec, &t.SoundSec,    &t.PrivacySec,
                             &t.AboutUsSec, &t.ResetSec,   &t.BillboardSec};
    Button** tabs[] = {&t.DisplaySecBtn, &t.ControlSecBtn, &t.SoundSecBtn,    &t.PrivacySecBtn,
                       &t.AboutUsSecBtn, &t.ResetSecBtn,   &t.BillboardSecBtn};
    for (int i = 0; i < 7; ++i) {
      *panels[i] = &w.CreateObject("Section" + std::to_string(i), &root.transform());
      *tabs[i] = &w.CreateObject("Tab" + std::to_string(i), &root.transform()).AddComponent<Button>();
    }
    for (Button** b : {&t.ArrowsBtn, &t.SteeringBtn, &t.TiltBtn}) {
      GameObject& go = w.CreateObject("Mode", &root.transform());
      *b = &go.AddComponent<Button>();
      go.AddComponent<Outline>();
      go.AddComponent<Shadow>();
    }
    for (GameObject** h : {&t.ArrowsSidesHolder, &t.SteeringSidesHolder, &t.TiltSidesHolder}) {
      *h = &w.CreateObject("Preview", &root.transform());
      w.CreateObject("Left", &(*h)->transform());
      w.CreateObject("Right", &(*h)->transform());
    }
    for (Slider** sl : {&t.MasterVolumeSlider, &t.MusicVolumeSlider, &t.SfxVolumeSlider}) {
      *sl = &w.CreateObject("Volume", &root.transform()).AddComponent<Slider>();
      (*sl)->minValue = -40.0f;
      (*sl)->maxValue = 0.0f;
    }
    t.MasterAMG = {true, AudioGroup::Master};
    t.MusicAMG = {true, AudioGroup::Music};
    t.SfxAMG = {true, AudioGroup::Sfx};
    w.WakeHierarchy(root);
    return t;
  }

  static std::vector<glm::vec4> Tiles(GameObject* holder) {
    std::vector<glm::vec4> out;
    for (Transform* c : holder->transform().Children()) out.push_back(c->gameObject().GetComponent<Image>()->color);
    return out;
  }
  // The tile colours a row shows with `chosen` (1-based) of `count` picked.
  static std::vector<glm::vec4> Picked(int chosen, int count) {
    std::vector<glm::vec4> out(static_cast<size_t>(count), glm::vec4(1.0f));
    out[static_cast<size_t>(chosen - 1)] = {0.0f, 1.0f, 0.0f, 1.0f};
    return out;
  }
  static float Mixer(const char* parameter) {
    float db = 999.0f;
    EXPECT_TRUE(AudioMixer::GetFloat(parameter, db)) << parameter;
    return db;
  }
  // Sound effects played since the test began, by name.
  int Played(const std::string& name) const {
    std::ifstream in(dir.File("trace.jsonl"));
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      const auto j = nlohmann::json::parse(line);
      if (j["ev"] == "sfx" && j["name"] == name) ++n;
    }
    return n;
  }
  static std::string Str(const char* key) { return Prefs::GetString(key); }

  TestSettings* s = nullptr;
};

}  // namespace dm::test
