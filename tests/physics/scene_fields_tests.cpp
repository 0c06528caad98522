// The physics components as scene files see them: registered by name, their
// nested fields read from JSON objects, bad values named.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/data/scene_file.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"

#include "engine/data/type_registry.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace dm {
namespace {

// Setting a field needs a resolver for references to objects. The fields set here hold plain
// values, so one that finds nothing is enough.
struct NoObjects : RefResolver {
  GameObject* Resolve(const std::string&) const override { return nullptr; }
};

TEST(PhysicsSceneFields, EveryComponentIsRegistered) {
  // Each test registers the types itself so that it can run alone. The registry is shared, so
  // registering has to tolerate being repeated when several tests run in one process.
  RegisterPhysicsTypes();
  for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                           "TerrainCollider", "WheelCollider", "ConfigurableJoint"}) {
    const TypeInfo* info = TypeRegistry::Instance().Find(name);
    // This has to be an ASSERT, as the next line dereferences the pointer.
    ASSERT_NE(info, nullptr) << name;
    EXPECT_TRUE(info->create) << name;
  }
}

TEST(PhysicsSceneFields, WheelSpringAndCurvesReadFromObjects) {
  RegisterPhysicsTypes();
  const TypeInfo& info = *TypeRegistry::Instance().Find("WheelCollider");
  // The component is created on its own, without a game object. The returned pointer owns it, so
  // the reference below is valid only as long as this variable lives.
  auto made = info.create();
  auto& wheel = static_cast<WheelCollider&>(*made);
  NoObjects none;
  // A setter reports through its return value: an empty string means success, anything else is the
  // error text. Only two keys are given here, so the damper must keep its default.
  EXPECT_EQ(info.Field("suspensionSpring")->set(&wheel, nlohmann::json::parse(R"({"spring": 90000, "targetPosition": 0.3})"), none), "");
  EXPECT_FLOAT_EQ(wheel.suspensionSpring.spring, 90000.0f);
  EXPECT_FLOAT_EQ(wheel.suspensionSpring.targetPosition, 0.3f);
  EXPECT_FLOAT_EQ(wheel.suspensionSpring.damper, JointSpring{}.damper) << "unnamed keys keep their values";
  EXPECT_EQ(info.Field("sidewaysFriction")->set(&wheel, nlohmann::json::parse(R"({"stiffness": 0.7})"), none), "");
  EXPECT_FLOAT_EQ(wheel.sidewaysFriction.stiffness, 0.7f);

  // A value of the wrong type and a key that does not exist are both refused, and the message has
  // to name the key so that the author of a scene can find it.
  const std::string bad = info.Field("forwardFriction")->set(&wheel, nlohmann::json::parse(R"({"extremumSlip": "wet"})"), none);
  EXPECT_NE(bad.find("extremumSlip"), std::string::npos) << bad;
  const std::string unknown = info.Field("suspensionSpring")->set(&wheel, nlohmann::json::parse(R"({"sprung": 1})"), none);
  EXPECT_NE(unknown.find("sprung"), std::string::npos) << unknown;
  EXPECT_FLOAT_EQ(wheel.forwardFriction.extremumSlip, WheelFrictionCurve{}.extremumSlip) << "a bad value changes nothing";
}

TEST(PhysicsSceneFields, RigidbodyFieldsRoundTrip) {
  RegisterPhysicsTypes();
  const TypeInfo& info = *TypeRegistry::Instance().Find("Rigidbody");
  auto made = info.create();
  NoObjects none;
  // JSON integers must be accepted for float fields, and a vector is written as an array of three
  // numbers.
  EXPECT_EQ(info.Field("mass")->set(made.get(), 12000, none), "");
  EXPECT_EQ(info.Field("centerOfMass")->set(made.get(), nlohmann::json::parse("[0, 0.6, 0.3]"), none), "");
  auto& rb = static_cast<Rigidbody&>(*made);
  EXPECT_FLOAT_EQ(rb.mass, 12000.0f);
  EXPECT_FLOAT_EQ(rb.centerOfMass.y, 0.6f);
  // Drag was never set, so the getter shows the component's default of 0.
  EXPECT_EQ(info.Field("drag")->get(made.get()), 0.0f);
  EXPECT_NE(info.Field("mass")->set(made.get(), "heavy", none), "");
}

TEST(PhysicsSceneFields, ASceneFileBuildsAWorkingWorld) {
  RegisterPhysicsTypes();
  // The process id in the name keeps test processes running at the same time from overwriting each
  // other's file.
  const auto file = std::filesystem::temp_directory_path() / ("dm_physics_scene_" + std::to_string(::getpid()) + ".scene");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the file is loaded. The ground is 1 m thick and centred at -0.5, which puts its top at y 0.
  std::ofstream(file) << R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [50, 1, 50], "material": {"dynamicFriction": 0.9}}]},
    {"name": "Crate", "position": [0, 4, 0],
     "components": [{"type": "Rigidbody", "mass": 30, "drag": 0.05}, {"type": "BoxCollider", "size": [1, 1, 1]}]}
  ]})";
  // The system is declared after the engine and is therefore destroyed before it.
  Engine engine;
  PhysicsSystem physics;
  std::string error;
  ASSERT_TRUE(LoadSceneFile(engine.world(), file.string(), error)) << error;
  std::filesystem::remove(file);
  // Three seconds are ample: the crate's centre falls from 4 to 0.5, which takes about 0.85 s, and
  // the rest is for settling.
  for (int i = 0; i < 150; ++i) physics.Step();
  GameObject* crate = engine.world().FindObject("Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(engine.world().FindObject("Ground")->GetComponent<BoxCollider>()->material->dynamicFriction, 0.9f);
}

}  // namespace
}  // namespace dm
