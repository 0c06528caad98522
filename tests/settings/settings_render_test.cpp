// What the stored view settings mean outside the panel: the effects and
// texture-quality switches of the renderer (and what they draw), half-size
// textures, and the driving camera's far distance when it is created.
#include <gmock/gmock.h>

#include "engine/graphics/particle_system.h"
#include "engine/render/image.h"
#include "packages/vehicle/vehicle_camera.h"
#include "tests/engine/offscreen_scene.h"
#include "tests/settings/settings_fixture.h"

namespace dm::test {
namespace {

TEST_F(SettingsTest, StoredEffectsAndTextureQualityReachTheRenderer) {
  struct Case {
    const char* effects;
    const char* textures;
    bool postEffects;
    float density;
    bool half;
  };
  // Rows in order: each starts from what the previous one left.
  const Case cases[] = {{"On", "Half", true, 1.0f, true},
                        {"Off", "Full", false, 0.35f, false},
                        {"", "", false, 0.35f, false},  // unknown texts keep what there is
                        {"On", "Eighth", true, 1.0f, false},
                        {"Maybe", "Half", true, 1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.effects) + "/" + c.textures);
    Prefs::SetString("Effects", c.effects);
    Prefs::SetString("TextureQuality", c.textures);
    game::ApplyStoredRenderExtras();
    const RenderSettings& r = GraphicsSettings::Current();
    EXPECT_EQ(r.postEffects, c.postEffects);
    EXPECT_FLOAT_EQ(r.particleDensity, c.density);
    EXPECT_EQ(r.halfTextures, c.half);
  }
  // Nothing new: the renderer is not asked to change.
  const uint32_t version = GraphicsSettings::Version();
  game::ApplyStoredRenderExtras();
  EXPECT_EQ(GraphicsSettings::Version(), version);
}

TEST_F(SettingsTest, TheEffectsArrowTakesEffectWithTheNextShadowOrPresetWrite) {
  Prefs::SetString("Graphics", "High");
  s->SetGraphicsProfile();
  EXPECT_FALSE(GraphicsSettings::Current().postEffects);
  s->ChangeEffects(+1);
  EXPECT_FALSE(GraphicsSettings::Current().postEffects);  // stored only
  s->ChangeShadows(0);
  EXPECT_TRUE(GraphicsSettings::Current().postEffects);
}

TEST(HalveImage, AveragesBlocksWeightedByAlphaAndRoundsOddSizesUp) {
  PixelImage img;
  img.width = 3;
  img.height = 1;
  // Opaque red, a clear green pixel, opaque blue.
  img.rgba = {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255};
  const PixelImage half = HalveImage(img);
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 1);
  // The clear green pixel does not tint the red; the alpha is the average.
  EXPECT_THAT(std::vector<int>(half.rgba.begin(), half.rgba.begin() + 4), testing::ElementsAre(255, 0, 0, 128));
  EXPECT_THAT(std::vector<int>(half.rgba.begin() + 4, half.rgba.end()), testing::ElementsAre(0, 0, 255, 255));
  PixelImage one;
  one.width = one.height = 1;
  one.rgba = {10, 20, 30, 40};
  EXPECT_EQ(HalveImage(one).rgba, one.rgba);
  EXPECT_FALSE(HalveImage(PixelImage{}).Valid());
}

TEST_F(SettingsTest, TheVehicleCameraTakesTheStoredDistanceWhenCreated) {
  struct Case {
    const char* stored;
    float far;
  };
  const Case cases[] = {{"200m", 200.0f}, {"350m", 350.0f}, {"500m", 500.0f}, {"750m", 700.0f}, {"", 700.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Prefs::SetString("CameraFar", c.stored);
    // As the drive's prefab: the rig with its camera below it, woken together.
    World& w = engine.world();
    GameObject& rig = w.CreateDormant("CameraRig");
    Camera& cam = w.CreateObject("Camera", &rig.transform()).AddComponent<Camera>();
    cam.nearClipPlane = 0.3f;
    cam.farClipPlane = 700.0f;  // what the scene gives
    rig.AddComponent<vehicle::VehicleCamera>();
    w.WakeHierarchy(rig);
    EXPECT_FLOAT_EQ(cam.nearClipPlane, 0.1f);
    EXPECT_FLOAT_EQ(cam.farClipPlane, c.far);
    // Later changes of the setting wait for the next drive.
    Prefs::SetString("CameraFar", "500m");
    Frames();
    EXPECT_FLOAT_EQ(cam.farClipPlane, c.far);
    w.DestroyImmediate(rig);
  }
}

// Drawn offscreen: the vignette, half-size textures and thinner particles.
class ExtrasPictureTest : public OffscreenSceneTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!OpenOffscreen(96, 64, 0)) GTEST_SKIP() << skipReason;
    GameObject& camera = world().CreateObject("Camera");
    camera.transform().SetPosition({0, 0, 6});
    camera.AddComponent<Camera>().clearColor = {0.6f, 0.6f, 0.6f, 1.0f};
  }
  void Set(bool postEffects, float density, bool half) {
    RenderSettings s = GraphicsSettings::Current();
    s.postEffects = postEffects;
    s.particleDensity = density;
    s.halfTextures = half;
    GraphicsSettings::Set(s);
  }
  int Grey(int x, int y) const { return renderer->ReadPixels().At(x, y)[1]; }
};

TEST_F(ExtrasPictureTest, EffectsOnDarkenTheCornersUnderTheUi) {
  Set(false, 1.0f, false);
  Frames();
  const int plainCorner = Grey(1, 1), plainCentre = Grey(48, 32);
  EXPECT_NEAR(plainCorner, plainCentre, 1);
  Set(true, 1.0f, false);
  Frames();
  EXPECT_LT(Grey(1, 1), plainCorner - 40);     // dark edges
  EXPECT_NEAR(Grey(48, 32), plainCentre, 12);  // a faint grade in the middle
  EXPECT_LT(Grey(1, 1), Grey(10, 32));         // darker towards the corner
}

TEST_F(ExtrasPictureTest, HalfTexturesUploadAtHalfSizeAndReloadWhenSwitched) {
  PixelImage img;
  img.width = 64;
  img.height = 32;
  img.rgba.assign(64 * 32 * 4, 200);
  const std::vector<uint8_t> png = EncodePng(img);
  std::string error;
  Set(false, 1.0f, true);
  Frames();  // the renderer takes the settings with its next frame
  TextureHandle half = renderer->CreateTexture(png, "half.png", &error);
  ASSERT_TRUE(half) << error;
  EXPECT_EQ(renderer->TextureSize(half), glm::ivec2(32, 16));
  Set(false, 1.0f, false);
  Frames();
  TextureHandle full = renderer->CreateTexture(png, "full.png", &error);
  EXPECT_EQ(renderer->TextureSize(full), glm::ivec2(64, 32));
  // Pictures given as images (the UI's) keep their size either way.
  Set(false, 1.0f, true);
  Frames();
  EXPECT_EQ(renderer->TextureSize(renderer->CreateTexture(img)), glm::ivec2(64, 32));
}

TEST_F(ExtrasPictureTest, EffectsOffDrawAThirdOfTheParticles) {
  ParticleSystem& smoke = world().CreateObject("Smoke").AddComponent<ParticleSystem>();
  smoke.emissionEnabled = false;
  smoke.startLifetime = 100.0f;
  smoke.Emit(100);
  struct Case {
    float density;
    uint32_t drawn;
  };
  for (const Case& c : {Case{1.0f, 100}, Case{0.35f, 35}, Case{0.0f, 0}}) {
    SCOPED_TRACE(c.density);
    Set(false, c.density, false);
    Frames();
    EXPECT_EQ(render->stats().particles, c.drawn);
  }
}

}  // namespace
}  // namespace dm::test
