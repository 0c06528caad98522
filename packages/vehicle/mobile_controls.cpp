/*
 * Turns on-screen pedals and a steering wheel into values on the shared MobileControls instance. A
 * pedal sets one flag there, while the wheel adds up pointer drags into an angle and publishes it
 * in Update as a fraction of its maximum. Both register with the event system while enabled and
 * clear their output when disabled, so no input stays stuck.
 */
#include "packages/vehicle/mobile_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "packages/vehicle/vehicle_input.h"

namespace dm::vehicle {

void TouchPedal::Register(TypeBuilder<TouchPedal>& t) { t.Field("control", &TouchPedal::control); }

void TouchPedal::OnEnable() { EventSystem::TrackHandler(*this, true); }

void TouchPedal::OnDisable() {
  EventSystem::TrackHandler(*this, false);
  // A pedal disabled under a finger may miss the release, which would leave its control pressed.
  Set(false);
}

// A control is one flag and not a count, so with two pedals on the same control the last call
// decides.
void TouchPedal::Set(bool held) {
  MobileControls& m = MobileControls::Instance();
  switch (control) {
    case PedalControl::Gas:
      m.gas = held;
      break;
    case PedalControl::Brake:
      m.brake = held;
      break;
    case PedalControl::Handbrake:
      m.handbrake = held;
      break;
    case PedalControl::Left:
      m.left = held;
      break;
    case PedalControl::Right:
      m.right = held;
      break;
  }
}

void SteeringWheelControl::Register(TypeBuilder<SteeringWheelControl>& t) {
  t.Field("maximumSteeringAngle", &SteeringWheelControl::maximumSteeringAngle);
  t.Field("returnSpeed", &SteeringWheelControl::returnSpeed);
  t.Readout("angle", &SteeringWheelControl::angle);
}

// Gives degrees from straight up: 90 to the right of the centre, -90 to the left. Without a
// RectTransform, the point of the press serves as the centre.
float SteeringWheelControl::PointerAngle(const PointerEvent& e) const {
  glm::vec2 centre = e.pressPosition;
  if (const RectTransform* r = gameObject().GetComponent<RectTransform>()) centre = PlaceRect(*r).screenRect.center();
  const glm::vec2 d = e.position - centre;
  // Clockwise on screen (y up) is a turn to the right.
  return glm::degrees(std::atan2(d.x, d.y));
}

void SteeringWheelControl::OnPointerDown(const PointerEvent& e) {
  held_ = true;
  // Only the starting angle is noted, so the wheel does not jump to the finger when grabbed.
  lastPointer_ = PointerAngle(e);
}

void SteeringWheelControl::OnDrag(const PointerEvent& e) {
  const float now = PointerAngle(e);
  float delta = now - lastPointer_;
  // Moving clockwise from 170 to -170 gives -340, which the next line turns into +20. This holds
  // while the pointer moves less than half a turn between events.
  if (delta > 180.0f) delta -= 360.0f;  // across the bottom of the wheel
  if (delta < -180.0f) delta += 360.0f;
  lastPointer_ = now;
  // Adding up changes allows more than one full turn. At the stop, lastPointer_ still follows the
  // finger, so turning back acts at once.
  angle_ = std::clamp(angle_ + delta, -maximumSteeringAngle, maximumSteeringAngle);
}

void SteeringWheelControl::Update() {
  if (!held_) {
    // Unscaled time lets the wheel return even while game time is slowed or stopped.
    const float step = returnSpeed * Time::UnscaledDeltaTime();
    // Stops at centre without overshooting: angle 3 with step 5 gives 0.
    angle_ = angle_ > 0.0f ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
  }
  transform().SetLocalEulerAngles({0.0f, 0.0f, -angle_});  // the picture turns with the hands
  MobileControls::Instance().wheelSteer = maximumSteeringAngle > 0.0f ? angle_ / maximumSteeringAngle : 0.0f;
}

void SteeringWheelControl::OnEnable() {
  EventSystem::TrackHandler(*this, true);
  // Without a picture of its own the wheel draws itself: a rim with three spokes.
  Image* image = gameObject().GetComponent<Image>();
  // The drawn sprite stays on the image, so enabling again does not redraw it.
  if (image && !image->sprite) {
    constexpr int n = 128;
    auto ring = std::make_shared<Sprite>();
    ring->width = ring->height = n;
    ring->rgba.assign(static_cast<size_t>(n * n * 4), 0);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Pixel centres map to -1..1, so the radii below are fractions of half the image: column 0
        // gives about -0.992.
        const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float a = std::atan2(dy, dx);
        const bool rim = r > 0.78f && r < 0.98f;
        const bool hub = r < 0.22f;
        // Spokes at 9, 3 and 6 o'clock (image rows run downwards).
        const bool spoke = r < 0.8f && (std::abs(dy) < 0.07f || (dy > 0 && std::abs(dx) < 0.07f));
        if (!(rim || hub || spoke)) continue;
        uint8_t* p = &ring->rgba[static_cast<size_t>((y * n + x) * 4)];
        p[0] = p[1] = p[2] = 255;
        p[3] = 255;
        (void)a;
      }
    image->sprite = ring;
  }
}

void SteeringWheelControl::OnDisable() {
  EventSystem::TrackHandler(*this, false);
  // A hold left over from before would stop the wheel from returning to centre after it is enabled
  // again.
  held_ = false;
  angle_ = 0.0f;
  MobileControls::Instance().wheelSteer = 0.0f;
}

}  // namespace dm::vehicle
