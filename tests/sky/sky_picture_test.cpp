// The sky on screen: a small countryside scene drawn offscreen at noon in
// clear weather, at sunset, at night, in a storm, in fog and in winter snow. Noon and night must
// differ clearly; the pictures are written side by side to
// TempDir()/sky_pictures.png for a look. Skipped without a GL context.
#include <gtest/gtest.h>

#include "engine/graphics/graphics_assets.h"
#include "engine/graphics/render_system.h"
#include "engine/platform/window.h"
#include "engine/render/image.h"
#include "packages/sky/sky.h"
#include "tests/engine/offscreen_scene.h"

namespace dm::sky {
namespace {

// Renders a scene of simple shapes under the sky, reads the pixels back and compares average
// brightness and colour between pictures. BuildCountryside() has to come first, since it makes the
// sky that Shot() drives; each shot then sets hour and weather, runs some frames and returns the
// picture. The averages are on the 0 to 255 scale of the pixel bytes.
constexpr int kWidth = 320, kHeight = 180;

class SkyPictureTest : public test::OffscreenSceneTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The skip returns from SetUp and keeps the test body from running, so nothing after it can
    // count on a renderer that was not opened.
    if (!OpenOffscreen(kWidth, kHeight, 2)) GTEST_SKIP() << skipReason;
    RegisterSkyTypes();
  }

  void Shape(const char* name, const char* mesh, glm::vec3 at, glm::vec4 color, glm::vec3 euler = {}) {
    GameObject& o = world().CreateObject(name);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalEulerAngles(euler);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    std::string error;
    r.mesh = GraphicsAssets::Mesh(nlohmann::json::parse(mesh), error);
    // On failure this leaves Shape() alone; the caller goes on and the object stays without mesh
    // or material.
    ASSERT_TRUE(r.mesh) << error;
    auto m = std::make_shared<SharedMaterial>();
    m->color = color;
    r.material = m;
  }
  // Fields, a road, a truck, trees and hills under the sky.
  void BuildCountryside() {
    Shape("Ground", R"({"plane": [800, 800]})", {0, 0, 0}, {0.32f, 0.5f, 0.24f, 1});
    Shape("Road", R"({"box": [6, 0.05, 400]})", {0, 0.02f, -150}, {0.28f, 0.27f, 0.26f, 1});
    Shape("Cab", R"({"roundedBox": [2.4, 2.2, 2.2, 0.2]})", {-1.0f, 1.6f, -3}, {0.85f, 0.18f, 0.14f, 1}, {0, 20, 0});
    Shape("Box", R"({"box": [2.5, 2.6, 5]})", {0.3f, 1.8f, -6.5f}, {0.9f, 0.9f, 0.92f, 1}, {0, 20, 0});
    for (int i = 0; i < 10; ++i) {
      // Trees alternate left and right, at three distances from the road, 11 units further back
      // each time. Tree 5 stands at x = 9 + 2 * 4 = 17 and z = -12 - 55 = -67.
      const float side = i % 2 ? 1.0f : -1.0f;
      const glm::vec3 base{side * (9.0f + static_cast<float>(i % 3) * 4.0f), 0, -12.0f - static_cast<float>(i) * 11.0f};
      Shape("Trunk", R"({"cylinder": [0.25, 3]})", base + glm::vec3(0, 1.5f, 0), {0.35f, 0.24f, 0.15f, 1});
      Shape("Crown", R"({"sphere": 2.0})", base + glm::vec3(0, 4.2f, 0), {0.18f, 0.42f, 0.2f, 1});
    }
    Shape("Hill", R"({"sphere": 60})", {-90, -30, -260}, {0.3f, 0.46f, 0.26f, 1});
    Shape("Hill", R"({"sphere": 80})", {120, -45, -320}, {0.28f, 0.44f, 0.25f, 1});
    GameObject& cam = world().CreateObject("Camera");
    cam.transform().SetLocalPosition({4, 3.2f, 9});
    cam.transform().SetLocalEulerAngles({-6, 12, 0});
    Camera& c = cam.AddComponent<Camera>();
    // Reaches well past the hills, whose centres lie up to about 350 units from the camera.
    c.farClipPlane = 1500.0f;
    sky = &world().CreateObject("Sky").AddComponent<SkyController>();
    // Keeps the hour where a shot puts it, and with no transition time a new weather is complete
    // at once instead of half blended.
    sky->dayCycle = false;
    sky->transitionSeconds = 0.0f;
    sky->SetCamera(&c);
    sky->StartSky();
  }
  // The default is 6 frames, and at least one is run so that the new settings get drawn. Rain and
  // snow need longer to fall into view: 1.5 seconds is 90 frames.
  PixelImage Shot(float hours, const char* weather, float seconds = 0.1f) {
    sky->SetTimeOfDay(hours);
    sky->ChangeWeatherByName(weather);
    Frames(std::max(1, static_cast<int>(seconds * 60.0f)));
    return renderer->ReadPixels();
  }
  // Steps over four bytes a pixel and leaves alpha out. The image must not be empty, as the sum is
  // divided by the pixel count.
  static float MeanLuma(const PixelImage& img) {
    double sum = 0.0;
    for (size_t i = 0; i < img.rgba.size(); i += 4)
      sum += 0.2126 * img.rgba[i] + 0.7152 * img.rgba[i + 1] + 0.0722 * img.rgba[i + 2];
    return static_cast<float>(sum / (img.rgba.size() / 4));
  }
  // Averages the full width of rows y0 up to but not including y1, so y1 must be the greater.
  static glm::vec3 Mean(const PixelImage& img, int y0, int y1) {
    glm::dvec3 sum(0.0);
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < img.width; ++x) sum += glm::dvec3(img.At(x, y)[0], img.At(x, y)[1], img.At(x, y)[2]);
    return glm::vec3(sum / static_cast<double>((y1 - y0) * img.width));
  }

  // Null until BuildCountryside() sets it; the object belongs to the world.
  SkyController* sky = nullptr;
};

TEST_F(SkyPictureTest, NoonClearAndNightDifferClearly) {
  BuildCountryside();
  const PixelImage noon = Shot(12.0f, "Clear Sky");
  const float sunset = 12.0f + DayLengthHours(Season::Summer) / 2.0f;
  // Nine minutes before sunset, with the sun still just up.
  const PixelImage dusk = Shot(sunset - 0.15f, "Clear Sky");
  const PixelImage night = Shot(0.5f, "Clear Sky");
  const PixelImage storm = Shot(15.0f, "Storm", 1.5f);
  const PixelImage fog = Shot(9.0f, "Foggy 1");
  // Set after the other five shots, so the change of season touches the snow picture alone.
  sky->SetSeason("Winter");
  const PixelImage snow = Shot(11.0f, "Heavy Snow", 9.0f);
  ASSERT_TRUE(noon.Valid() && night.Valid());

  // Three across, two down.
  PixelImage sheet;
  sheet.width = kWidth * 3;
  sheet.height = kHeight * 2;
  sheet.rgba.assign(static_cast<size_t>(sheet.width * sheet.height * 4), 0);
  const PixelImage* tiles[] = {&noon, &dusk, &night, &storm, &fog, &snow};
  // Tile t goes to row t / 3 and column t % 3: fog, number 4, starts at x = 320, y = 180 of the
  // 960 by 360 sheet.
  for (int t = 0; t < 6; ++t)
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        std::copy_n(tiles[t]->At(x, y), 4,
                    sheet.rgba.data() + ((static_cast<size_t>(y + (t / 3) * kHeight) * sheet.width) +
                                         static_cast<size_t>(x + (t % 3) * kWidth)) *
                                            4);
  std::string error;
  EXPECT_TRUE(WritePng(::testing::TempDir() + "sky_pictures.png", sheet, &error)) << error;

  const float noonLuma = MeanLuma(noon), nightLuma = MeanLuma(night);
  // The two checks cover each other: for a night of 10 the margin demands more than 90, while for
  // a night of 30 the ratio demands more than 120.
  EXPECT_GT(noonLuma, nightLuma + 80.0f);
  EXPECT_GT(noonLuma, 4.0f * nightLuma);
  // The noon sky (top rows) is blue; the night sky a dark blue.
  const glm::vec3 noonSky = Mean(noon, 0, 20), nightSky = Mean(night, 0, 20);
  EXPECT_GT(noonSky.b, noonSky.r + 40.0f);
  EXPECT_GT(nightSky.b, nightSky.r);
  EXPECT_LT(nightSky.b, 60.0f);
  // The sunset horizon glows warm.
  const glm::vec3 duskHorizon = Mean(dusk, kHeight / 2 - 30, kHeight / 2 - 20);
  EXPECT_GT(duskHorizon.r, duskHorizon.b);
}

}  // namespace
}  // namespace dm::sky
