#pragma once
// The phone controls on screen: pedals and arrow buttons held with a finger
// (or the mouse), and a steering wheel that the player drags round and that
// springs back when let go. They write MobileControls, which the truck's
// input reads when the on-screen controls are in use.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/ui/pointer_handler.h"

namespace dm::vehicle {

enum class PedalControl { Gas = 0, Brake = 1, Handbrake = 2, Left = 3, Right = 4 };

class TouchPedal : public Component, public PointerHandler {
  DM_COMPONENT(TouchPedal)
 public:
  static void Register(TypeBuilder<TouchPedal>& t);
  PedalControl control = PedalControl::Gas;
  void OnPointerDown(const PointerEvent&) override { Set(true); }
  void OnPointerUp(const PointerEvent&) override { Set(false); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(bool held);
};

class SteeringWheelControl : public Component, public PointerHandler {
  DM_COMPONENT(SteeringWheelControl)
 public:
  static void Register(TypeBuilder<SteeringWheelControl>& t);
  float maximumSteeringAngle = 200.0f;  // degrees of wheel turn for full lock
  float returnSpeed = 400.0f;           // degrees per second back to centre
  float angle() const { return angle_; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent&) override { held_ = false; }
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float PointerAngle(const PointerEvent& e) const;
  bool held_ = false;
  float angle_ = 0.0f;  // degrees, positive to the right
  float lastPointer_ = 0.0f;
};

}  // namespace dm::vehicle
