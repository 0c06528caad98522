// The lifecycle contract of components and objects: callback order, active
// flags, destroy timing, objects kept across scene loads, look-ups.
#include <gmock/gmock.h>

#include "engine/core/world.h"
#include "tests/engine/engine_fixture.h"

namespace dm::test {
namespace {

using ::testing::ElementsAre;

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, CallbacksRunInFrameOrder) {
  GameObject& go = world().CreateObject("A");
  go.AddComponent<Recorder>().label = "a";
  // Awake ran with the label still "r": it runs inside AddComponent.
  EXPECT_THAT(TakeLog(), ElementsAre("r:Awake", "r:OnEnable"));
  Frames(2);  // 2/60 s: one 0.02 s step falls in the second frame
  // The first frame ends at 0.0167 s, short of the 0.02 s step, so it has no FixedUpdate. The
  // second reaches 0.033 s and runs one step, ahead of its Update. Start comes once, before the
  // first Update.
  EXPECT_THAT(TakeLog(),
              ElementsAre("a:Start", "a:Update", "a:LateUpdate", "a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeUntilActivated) {
  GameObject& parent = world().CreateObject("P");
  parent.SetActive(false);
  // The child's own active flag stays true; it is inactive only through its parent, which is
  // enough to hold back Awake.
  GameObject& child = world().CreateObject("C", &parent.transform());
  Recorder& r = child.AddComponent<Recorder>();
  // Leaves only lifecycle entries in the log, so the exact comparisons below need not list frame
  // callbacks.
  r.recordFrames = false;
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_FALSE(child.activeInHierarchy());
  Frames();
  EXPECT_TRUE(TakeLog().empty());
  parent.SetActive(true);
  EXPECT_THAT(TakeLog(), ElementsAre("r:Awake", "r:OnEnable"));
  Frames();
  // Activation runs Awake and OnEnable at once, but Start waits for the next frame.
  EXPECT_THAT(TakeLog(), ElementsAre("r:Start"));
  parent.SetActive(false);
  EXPECT_THAT(TakeLog(), ElementsAre("r:OnDisable"));
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrameCallbacksAndStartsWhenEnabled) {
  GameObject& go = world().CreateObject("A");
  Recorder& r = go.AddComponent<Recorder>();
  r.SetEnabled(false);
  // Drops the entries from adding and disabling the component, so the next check covers the three
  // frames alone.
  TakeLog();
  Frames(3);
  EXPECT_TRUE(TakeLog().empty());
  r.SetEnabled(true);
  // Three frames reach 0.05 s, so the steps at 0.02 and 0.04 pass while the component is disabled
  // and are not made up later. The fourth reaches 0.067 s and crosses 0.06, which gives the one
  // FixedUpdate, after Start.
  Frames();
  // Frame 4 holds the third 0.02 s step.
  EXPECT_THAT(TakeLog(), ElementsAre("r:OnEnable", "r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndTakesChildren) {
  GameObject& parent = world().CreateObject("P");
  parent.AddComponent<Recorder>().label = "p";
  GameObject& child = world().CreateObject("C", &parent.transform());
  Recorder& c = child.AddComponent<Recorder>();
  c.label = "c";
  Frames();
  TakeLog();
  // Both recorders are silenced for frame callbacks, so the log will show the teardown order and
  // nothing else.
  parent.GetComponent<Recorder>()->recordFrames = false;
  c.recordFrames = false;
  world().Destroy(parent);
  // The object is marked as destroyed at once, although its callbacks and removal come later.
  EXPECT_TRUE(parent.IsDestroyed());
  EXPECT_TRUE(TakeLog().empty());  // nothing yet
  Frames();
  // Children go before their parent, and each component is disabled before it is destroyed.
  EXPECT_THAT(TakeLog(), ElementsAre("c:OnDisable", "c:OnDestroy", "p:OnDisable", "p:OnDestroy"));
  EXPECT_EQ(world().ObjectCount(), 0u);
}

TEST_F(Lifecycle, DestroyImmediateInsideAwakeIsSafe) {
  // A second singleton destroying itself while it wakes.
  struct SelfDestroying : Recorder {
    // Runs inside AddComponent, so the object is destroyed while that call is still in progress.
    // The entry is noted first, since Note reads the component's own label.
    void Awake() override {
      Note("Awake");
      gameObject().world().DestroyImmediate(gameObject());
    }
  };
  GameObject& go = world().CreateObject("Dup");
  // The returned reference is left unused, because the component has already been destroyed by its
  // own Awake.
  go.AddComponent<SelfDestroying>();
  // OnEnable never ran, so no OnDisable is due either; OnDestroy still follows Awake.
  EXPECT_THAT(TakeLog(), ElementsAre("r:Awake", "r:OnDestroy"));
  EXPECT_EQ(world().FindObject("Dup"), nullptr);
  Frames();
  // Look-ups by name miss the object straight away, while the count is checked only after a frame
  // has run.
  EXPECT_EQ(world().ObjectCount(), 0u);
}

TEST_F(Lifecycle, ClearSceneKeepsObjectsKeptAcrossLoads) {
  GameObject& kept = world().CreateObject("Kept");
  world().CreateObject("Child", &kept.transform());
  // Only the parent is marked; its child survives the clearing along with it.
  world().KeepAcrossLoads(kept);
  world().CreateObject("Gone");
  world().ClearScene();
  EXPECT_NE(world().FindByPath("Kept/Child"), nullptr);
  EXPECT_EQ(world().FindByPath("Gone"), nullptr);
}

TEST_F(Lifecycle, LookUps) {
  GameObject& root = world().CreateObject("Root");
  GameObject& a = world().CreateObject("A", &root.transform());
  GameObject& b = world().CreateObject("B", &a.transform());
  b.SetTag("Player");
  Recorder& deep = b.AddComponent<Recorder>();
  GameObject& off = world().CreateObject("Off");
  off.AddComponent<Recorder>();
  off.SetActive(false);

  EXPECT_EQ(world().FindFirst<Recorder>(), &deep);  // the inactive one is skipped
  EXPECT_EQ(world().FindFirst("Recorder"), &deep);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &deep);
  // The search upwards begins with the object itself, so b finds its own component, while a, whose
  // child holds it, finds nothing.
  EXPECT_EQ(b.GetComponentInParent<Recorder>(), &deep);
  EXPECT_EQ(a.GetComponentInParent<Recorder>(), nullptr);
  EXPECT_EQ(world().FindByPath("Root/A/B"), &b);
  // This path is relative to the transform and leaves out its name, whereas FindByPath starts with
  // the root object's name.
  EXPECT_EQ(root.transform().Find("A/B"), &b.transform());
  EXPECT_EQ(world().FindWithTag("Player"), &b);
  EXPECT_EQ(world().FindObject("Off"), nullptr);
  EXPECT_NE(world().FindByPath("Off"), nullptr);  // paths find inactive objects
  EXPECT_EQ(b.Path(), "Root/A/B");
}

TEST_F(Lifecycle, WorldPoseFollowsParents) {
  GameObject& p = world().CreateObject("P");
  p.transform().SetLocalPosition({10, 0, 0});
  p.transform().SetLocalEulerAngles({0, 90, 0});
  GameObject& c = world().CreateObject("C", &p.transform());
  c.transform().SetLocalPosition({0, 0, 1});
  // The parent's yaw turns the local offset (0, 0, 1) into (1, 0, 0), and adding the parent's
  // position of 10 gives x = 11.
  const glm::vec3 w = c.transform().Position();
  EXPECT_NEAR(w.x, 11.0f, 1e-5f);  // local +z, yawed 90 degrees, points along +x
  EXPECT_NEAR(w.z, 0.0f, 1e-5f);
  // Euler angles read back as they were set.
  c.transform().SetLocalEulerAngles({20, -70, 5});
  const glm::vec3 e = c.transform().LocalEulerAngles();
  EXPECT_NEAR(e.x, 20.0f, 1e-3f);
  // The angle must come back as -70, not as the equivalent 290.
  EXPECT_NEAR(e.y, -70.0f, 1e-3f);
  EXPECT_NEAR(e.z, 5.0f, 1e-3f);
  // Yaw 90 turns the forward (-z) to -x.
  EXPECT_NEAR(p.transform().Forward().x, -1.0f, 1e-5f);
  // Reparenting keeps the world position.
  c.transform().SetParent(nullptr, true);
  // Had the local position been kept instead, x would now read 0.
  EXPECT_NEAR(c.transform().Position().x, 11.0f, 1e-5f);
}

}  // namespace
}  // namespace dm::test
