#pragma once
// 2D colliders for triggers in UI space (a radar sweep touching map markers).
//
// Shapes live in the plane of the root canvas, in reference pixels: an object
// with a RectTransform is placed at its pivot point; its roll (the z Euler
// angle of it and its parents) turns the shape. Objects without a
// RectTransform use their world x/y position.
//
// Each physics step, every pair of live colliders of which at least one is a
// trigger is tested for overlap (separating axes; shapes are convex). A pair
// that starts to overlap sends OnTriggerEnter2D(other) to every component of
// both objects, a pair that keeps overlapping OnTriggerStay2D, one that stops
// OnTriggerExit2D. A collider switched off (or its object deactivated) leaves
// its pairs without an exit call; switched on again, an overlap enters anew.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/data/type_registry.h"

namespace dm {

class Collider2D : public Component {
 public:
  bool isTrigger = true;
  glm::vec2 offset{0.0f};

  // The shape's corners in canvas reference pixels, counter-clockwise.
  virtual std::vector<glm::vec2> WorldPoints() const = 0;
  // Where the object sits in the plane and how far it is turned (degrees).
  glm::vec2 PlanePosition() const;
  float PlaneRoll() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  std::vector<glm::vec2> Place(const std::vector<glm::vec2>& local) const;
};

// A rectangle; a size of 0 on an axis takes the RectTransform's size there.
class BoxCollider2D final : public Collider2D {
  DM_COMPONENT(BoxCollider2D)
 public:
  static void Register(TypeBuilder<BoxCollider2D>& t);
  glm::vec2 size{0.0f};
  std::vector<glm::vec2> WorldPoints() const override;
};

// A convex polygon given by its corners round the object's pivot.
class PolygonCollider2D final : public Collider2D {
  DM_COMPONENT(PolygonCollider2D)
 public:
  static void Register(TypeBuilder<PolygonCollider2D>& t);
  std::vector<glm::vec2> points;
  std::vector<glm::vec2> WorldPoints() const override;
};

// True when two convex polygons overlap (touching edges count).
bool ConvexOverlap(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b);

// Tests the pairs each physics step and sends the trigger calls.
class Physics2DSystem final : public EngineSystem {
 public:
  void FixedStep() override;
  void OnSceneLoaded(const std::string&) override { touching_.clear(); }

 private:
  struct Pair {
    Collider2D* a;
    Collider2D* b;
    bool operator==(const Pair&) const = default;
  };
  std::vector<Pair> touching_;
  std::vector<Pair> now_;
};

void RegisterPhysics2DTypes();

}  // namespace dm
