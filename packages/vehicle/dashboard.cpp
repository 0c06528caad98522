/*
 * Copies the active player truck's state to the UI in LateUpdate, after the frame's Update calls.
 * Each element is optional, and without an active truck the last readouts stay.
 */
#include "packages/vehicle/dashboard.h"

#include <cmath>
#include <string>

#include "packages/vehicle/truck_controller.h"

namespace dm::vehicle {

void Dashboard::Register(TypeBuilder<Dashboard>& t) {
  t.Field("speedText", &Dashboard::speedText);
  t.Field("gearText", &Dashboard::gearText);
  t.Field("rpmGauge", &Dashboard::rpmGauge);
  t.Field("groundText", &Dashboard::groundText);
  t.Field("alpha", &Dashboard::alpha);
}

void Dashboard::LateUpdate() {
  TruckController* truck = TruckController::ActivePlayer();
  if (!truck) return;
  if (speedText) {
    // The sign is dropped for reversing, so -41.6 shows as 42.
    speedText->SetText(std::to_string(static_cast<int>(std::lround(std::abs(truck->speed())))));
    speedText->color.a = alpha;
  }
  if (gearText) {
    // A stopped engine takes priority over the direction. Gears count from 0, so gear 0 shows as
    // 1.
    gearText->SetText(!truck->engineRunning()  ? "N"
                      : truck->direction() < 0 ? "R"
                                               : std::to_string(truck->currentGear() + 1));
    gearText->color.a = alpha;
  }
  if (rpmGauge) {
    // The floor of 1 avoids dividing by zero when both limits are equal. With limits 650 and 2500,
    // 1575 rpm fills half.
    const float span = std::max(1.0f, truck->maxEngineRPM - truck->minEngineRPM);
    rpmGauge->fillAmount = std::clamp((truck->engineRPM() - truck->minEngineRPM) / span, 0.0f, 1.0f);
    rpmGauge->color.a = alpha;
  }
  if (groundText) {
    groundText->SetText(truck->GroundUnder(0));
    groundText->color.a = alpha;
  }
}

}  // namespace dm::vehicle
