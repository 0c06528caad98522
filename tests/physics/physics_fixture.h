#pragma once
// A world with a physics system for tests: objects are made in code and the
// world is stepped directly, 0.02 s at a time. Contact callbacks go into a
// log of "label:Event(other object)" lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace dm::test {

class ContactLog : public Component {
  DM_COMPONENT(ContactLog)
 public:
  std::string label;
  std::vector<std::string>* log = nullptr;
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider& c) override { Note("Enter", c); }
  void OnTriggerStay(Collider& c) override { Note("Stay", c); }
  void OnTriggerExit(Collider& c) override { Note("Exit", c); }
  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    log->push_back(label + ":Collision(" + c.gameObject->name() + ")");
  }

 private:
  void Note(const char* what, Collider& c) { log->push_back(label + ":" + what + "(" + c.gameObject().name() + ")"); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  GameObject& Make(const std::string& name, const glm::vec3& position, Transform* parent = nullptr) {
    GameObject& o = engine.world().CreateObject(name, parent);
    o.transform().SetPosition(position);
    return o;
  }
  BoxCollider& Box(GameObject& o, const glm::vec3& size) {
    auto& b = o.AddComponent<BoxCollider>();
    b.size = size;
    return b;
  }
  // A static slab whose top face is y = 0.
  GameObject& Ground(float size = 400.0f) {
    GameObject& g = Make("Ground", {0.0f, -0.5f, 0.0f});
    Box(g, {size, 1.0f, size});
    return g;
  }
  Rigidbody& Body(GameObject& o, float mass) {
    auto& rb = o.AddComponent<Rigidbody>();
    rb.mass = mass;
    return rb;
  }
  ContactLog& Listen(GameObject& o) {
    auto& l = o.AddComponent<ContactLog>();
    l.label = o.name();
    l.log = &log;
    return l;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) physics.Step();
  }

  Engine engine;
  PhysicsSystem physics;
  std::vector<std::string> log;
};

}  // namespace dm::test
