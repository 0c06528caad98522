/*
 * Holds the one VehicleSettings, built on the first Instance() call.
 */
#include "packages/vehicle/vehicle_settings.h"

namespace dm::vehicle {

VehicleSettings& VehicleSettings::Instance() {
  static VehicleSettings settings;
  return settings;
}

}  // namespace dm::vehicle
