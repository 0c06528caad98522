// The scene's look through the render system: a camera, the sun and mesh
// renderers from a scene file, drawn offscreen; shared materials recolour
// every user.
#include "engine/graphics/render_system.h"

#include <gtest/gtest.h>

#include "engine/data/scene_file.h"
#include "engine/platform/window.h"
#include "engine/ui/sprite.h"
#include "tests/engine/offscreen_scene.h"

namespace dm::test {
namespace {

class RenderSystemTest : public OffscreenSceneTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!OpenOffscreen(160, 120, 0)) GTEST_SKIP() << skipReason;
  }
  glm::ivec3 Pixel(int x, int y) {
    const PixelImage img = renderer->ReadPixels();
    const uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2]};
  }

};

TEST_F(RenderSystemTest, ASceneFileDrawsAndSharedMaterialsRecolourEveryUser) {
  std::string error;
  ASSERT_TRUE(LoadSceneDocument(world(), nlohmann::json::parse(R"js({ "objects": [
      { "name": "Camera", "position": [0, 0, 6],
        "components": [ { "type": "Camera", "clearColor": [0, 0, 1, 1], "fieldOfView": 40 } ] },
      { "name": "Sun", "rotation": [0, 0, 0], "components": [ { "type": "Light", "shadows": false } ] },
      { "name": "Left", "position": [-1.2, 0, 0],
        "components": [ { "type": "MeshRenderer", "mesh": {"box": [1, 1, 1]}, "material": {"color": [1, 0, 0, 1], "unlit": true} } ] },
      { "name": "Right", "position": [1.2, 0, 0],
        "components": [ { "type": "MeshRenderer", "mesh": {"box": [1, 1, 1]}, "material": {"color": [1, 0, 0, 1], "unlit": true} } ] }
    ] })js"),
                                "test.scene", error))
      << error;
  Frames();
  ASSERT_EQ(render->framesRendered(), 1);
  // The camera looks along its -z, with +x to the right on screen.
  const glm::ivec3 corner = Pixel(2, 2);
  EXPECT_LT(corner.r, 10);
  EXPECT_GT(corner.b, 240);
  const glm::ivec3 left = Pixel(40, 60), right = Pixel(120, 60);
  EXPECT_GT(left.r, 240);
  EXPECT_GT(right.r, 240);
  // Share one material between both, then change it once.
  MeshRenderer* a = world().FindByPath("Left")->GetComponent<MeshRenderer>();
  MeshRenderer* b = world().FindByPath("Right")->GetComponent<MeshRenderer>();
  b->material = a->material;
  a->material->color = {0, 1, 0, 1};
  Frames();
  EXPECT_GT(Pixel(40, 60).g, 240);
  EXPECT_GT(Pixel(120, 60).g, 240);
  EXPECT_LT(Pixel(120, 60).r, 10);
  EXPECT_LE(render->stats().drawCalls, 3u);  // both boxes in one instanced draw
}

TEST_F(RenderSystemTest, ASpriteRendererShowsItsPictureInTheWorld) {
  GameObject& cam = world().CreateObject("Camera");
  cam.transform().SetLocalPosition({0, 0, 5});
  cam.AddComponent<Camera>().clearColor = {0, 0, 0, 1};
  GameObject& board = world().CreateObject("Billboard");
  SpriteRenderer& r = board.AddComponent<SpriteRenderer>();
  auto sprite = std::make_shared<Sprite>();
  sprite->width = 200;  // 2 m at 100 pixels a metre
  sprite->height = 100;
  sprite->rgba.assign(200 * 100 * 4, 255);
  for (size_t i = 0; i < sprite->rgba.size(); i += 4) sprite->rgba[i + 1] = sprite->rgba[i + 2] = 0;  // red
  r.sprite = sprite;
  Frames();
  EXPECT_GT(Pixel(80, 60).r, 200);
  EXPECT_LT(Pixel(80, 60).g, 40);
  EXPECT_LT(Pixel(2, 2).r, 20);  // outside the picture
}

}  // namespace
}  // namespace dm::test
