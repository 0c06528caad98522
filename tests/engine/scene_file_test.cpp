// Scene and prefab files read through the type registry: fields, references,
// handler bindings, nested prefabs with overrides, and load errors that name
// file, object and field and leave nothing behind.
#include "engine/data/scene_file.h"

#include <gmock/gmock.h>

#include "engine/data/assets.h"
#include "engine/data/handler_list.h"
#include "engine/data/resources.h"
#include "engine/render/image.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/temp_dir.h"

namespace dm::test {
namespace {

using ::testing::HasSubstr;

// A stand-in for a button: calls its bindings when pressed.
struct Clicker : Component {
  DM_COMPONENT(Clicker)
 public:
  // Lets a scene file fill onClick under that key. Each entry names a target object, a component
  // type, a handler and an optional argument, all checked while loading.
  static void Register(TypeBuilder<Clicker>& t) { t.Field("onClick", &Clicker::onClick); }
  HandlerList onClick;
};

// Each test works in a temporary folder that serves as the asset root: scenes are read from
// scenes/, prefabs from resources/, and pictures by their path below the root.
class SceneFileTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The loader finds component types by name, so without this every scene with a Clicker would
    // fail as an unknown component type.
    TypeRegistry::Instance().Register<Clicker>();
    Assets::SetRoot(dir.Path());
    // The root has just moved to a new folder, so a prefab cached under the same path by an
    // earlier test must not be served again.
    Resources::ClearCache();
  }
  // Writes the text as T.scene and loads it into the current world. Nothing is cleared first:
  // after a successful load, call ClearScene before loading again if the old objects are not
  // wanted.
  bool Load(const std::string& text, std::string& error) {
    dir.Write("scenes/T.scene", text);
    return LoadSceneFile(world(), Assets::ScenePath("T"), error);
  }
  TempDir dir;
};

TEST_F(SceneFileTest, FieldsReferencesAndBindings) {
  std::string error;
  ASSERT_TRUE(Load(R"js({
    // comments are allowed
    "objects": [
      { "name": "Panel", "active": false, "tag": "Cargo", "layer": "Vehicles", "position": [1, 2, 3],
        "components": [ { "type": "Recorder", "label": "panel" } ] },
      { "name": "Ctl", "children": [ { "name": "Kid" } ],
        "components": [ { "type": "Recorder", "label": "ctl", "count": 7, "scale": 2.5, "items": [1, 2],
                          "target": "Panel", "peer": "Panel" } ] },
      { "name": "Button", "components": [ { "type": "Clicker", "onClick": [
          { "target": "Ctl", "type": "Recorder", "handler": "Add", "arg": 5 },
          { "target": "Ctl", "type": "Recorder", "handler": "Say", "arg": "hi" } ] } ] }
    ] })js",
                   error))
      << error;
  // Paths lead to inactive objects too, both here and for the references in the file.
  GameObject* panel = world().FindByPath("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(panel->tag(), "Cargo");
  // The file gives the layer by name, and "Vehicles" stands for index 8.
  EXPECT_EQ(panel->layer(), 8);
  EXPECT_EQ(panel->transform().LocalPosition(), glm::vec3(1, 2, 3));
  Recorder* ctl = world().FindByPath("Ctl")->GetComponent<Recorder>();
  EXPECT_EQ(ctl->count, 7);
  EXPECT_FLOAT_EQ(ctl->scale, 2.5f);
  EXPECT_EQ(ctl->items, (std::vector<int>{1, 2}));
  EXPECT_EQ(ctl->target, panel);
  // Both fields hold the same path "Panel": an object field receives the object itself, a
  // component field the matching component on it.
  EXPECT_EQ(ctl->peer, panel->GetComponent<Recorder>());
  // Only the active object woke; its Awake saw its fields set.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"ctl:Awake", "ctl:OnEnable"}));
  // Both bindings fire: Add takes count from 7 to 7 + 5 = 12, and Say writes the line checked
  // last.
  world().FindByPath("Button")->GetComponent<Clicker>()->onClick.Invoke();
  EXPECT_EQ(ctl->count, 12);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"ctl:Say hi"}));
}

TEST_F(SceneFileTest, ErrorsNameFileObjectAndField) {
  struct Case {
    const char* scene;
    const char* message;
  };
  // Each message is only a part of the full error, so a case gives just the piece it is about. A
  // nested object is named by its path, as in "A/B", and bindings are numbered from 0.
  const Case cases[] = {
      {R"js({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})js",
       "object \"A\": unknown component type \"Nope\""},
      {R"js({"objects": [{"name": "A", "components": [{"type": "Recorder", "cuont": 1}]}]})js",
       "object \"A\": component Recorder: field \"cuont\": unknown field"},
      {R"js({"objects": [{"name": "A", "components": [{"type": "Recorder", "count": "x"}]}]})js",
       "field \"count\": expected an integer"},
      {R"js({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "target": "Missing"}]}]}]})js",
       "object \"A/B\": component Recorder: field \"target\": no object at \"Missing\""},
      {R"js({"objects": [{"name": "A", "components": [{"type": "Recorder", "peer": "A"}, {"type": "Clicker",
          "onClick": [{"target": "A", "type": "Recorder", "handler": "Pong"}]}]}]})js",
       "field \"onClick\": binding 0: type Recorder has no handler \"Pong\""},
      {R"js({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Clicker",
          "onClick": [{"target": "A", "type": "Recorder", "handler": "Add", "arg": "five"}]}]}]})js",
       "argument of Add: expected an integer"},
      {R"js({"objects": [{"name": "A", "colour": 1}]})js", "object \"A\": unknown key \"colour\""},
      {R"js({"objects": [{"name": "A", "prefab": "Nowhere/Thing"}]})js", "prefab \"Nowhere/Thing\""},
      {R"js({"objects": [ {"name": "A",, } ]})js", "parse error"},
  };
  Log::SetQuiet(true);
  // The cases share one world and need no clearing in between, because a failed load has to take
  // back the objects it had already made.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Load(c.scene, error)) << c.scene;
    EXPECT_THAT(error, HasSubstr(c.message)) << c.scene;
    EXPECT_THAT(error, HasSubstr("T.scene")) << c.scene;
    EXPECT_EQ(world().ObjectCount(), 0u) << "a failed load left objects: " << c.scene;
  }
  Log::SetQuiet(false);
  EXPECT_TRUE(TakeLog().empty());  // nothing woke
}

TEST_F(SceneFileTest, PrefabsNestWithOverridesAndInstantiateByPath) {
  dir.Write("resources/Parts/Wheel.prefab", R"js({ "name": "Wheel",
    "components": [ { "type": "Recorder", "label": "wheel", "target": "." } ] })js");
  // The file name holds a space and brackets, so the prefab path must be taken literally. The peer
  // path starts at this prefab's root and leads to an object that comes from another prefab, so it
  // can only be resolved once that nested prefab has been built.
  dir.Write("resources/Vehicles/Vehicle (1).prefab", R"js({ "name": "Truck",
    "components": [ { "type": "Recorder", "label": "truck", "peer": "Axle/Wheel" } ],
    "children": [ { "name": "Axle", "children": [ { "prefab": "Parts/Wheel", "position": [1, 0, 0] } ] } ] })js");
  std::string error;
  // The name given here replaces the prefab's own "Truck". An override is addressed by the path
  // below the instance, then the component type, then the field.
  ASSERT_TRUE(Load(R"js({ "objects": [
      { "prefab": "Vehicles/Vehicle (1)", "name": "Player Truck",
        "overrides": { "Axle/Wheel": { "Recorder": { "count": 9 } } } } ] })js",
                   error))
      << error;
  GameObject* wheel = world().FindByPath("Player Truck/Axle/Wheel");
  ASSERT_NE(wheel, nullptr);
  Recorder* w = wheel->GetComponent<Recorder>();
  EXPECT_EQ(w->count, 9);
  EXPECT_EQ(w->target, wheel);  // "." is the prefab's own root
  // The path was resolved inside the instance; from the top of the scene there is no "Axle/Wheel".
  EXPECT_EQ(world().FindByPath("Player Truck")->GetComponent<Recorder>()->peer, w);
  EXPECT_EQ(wheel->transform().LocalPosition().x, 1.0f);

  // Drops what the scene load logged, so the count of four below covers the new copy alone.
  TakeLog();
  GameObject* copy = Resources::Instantiate("Vehicles/Vehicle (1)");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Truck");
  // The override belongs to the instance in the scene, not to the prefab, so a fresh copy still
  // has the default count.
  EXPECT_EQ(copy->transform().Find("Axle/Wheel")->gameObject().GetComponent<Recorder>()->count, 0);
  EXPECT_EQ(TakeLog().size(), 4u);  // both woke: Awake and OnEnable each
  Log::SetQuiet(true);
  EXPECT_EQ(Resources::Instantiate("Vehicles/Vehicle (99)"), nullptr);
  Log::SetQuiet(false);
}

TEST_F(SceneFileTest, PicturesLoadByNameAndABadOneIsALoadError) {
  // The scenes below use RectTransform and Image, which have to be registered before the load.
  RegisterUiTypes();
  PixelImage img;
  // Width and height differ, so mixing them up would show in the checks below.
  img.width = 3;
  img.height = 2;
  img.rgba.assign(3 * 2 * 4, 200);
  const std::vector<uint8_t> png = EncodePng(img);
  dir.Write("sprites/flag_1.png", std::string(png.begin(), png.end()));
  // This file exists but is no picture, so the failure comes from decoding it and not from finding
  // it.
  dir.Write("sprites/broken.png", "not a picture");
  std::string error;
  ASSERT_TRUE(Load(R"js({ "objects": [ { "name": "Flag", "components": [
      { "type": "RectTransform" }, { "type": "Image", "sprite": "sprites/flag_1.png" } ] } ] })js",
                   error))
      << error;
  Image* image = world().FindByPath("Flag")->GetComponent<Image>();
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->width, 3);
  EXPECT_EQ(image->sprite->height, 2);
  // The first Flag would otherwise still be in the world beside whatever the second load makes.
  world().ClearScene();
  EXPECT_FALSE(Load(R"js({ "objects": [ { "name": "Flag", "components": [
      { "type": "RectTransform" }, { "type": "Image", "sprite": "sprites/broken.png" } ] } ] })js",
                    error));
  EXPECT_THAT(error, HasSubstr("field \"sprite\""));
  EXPECT_THAT(error, HasSubstr("broken.png"));
}

}  // namespace
}  // namespace dm::test
