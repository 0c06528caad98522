#include "packages/vehicle/vehicle_types.h"

#include "packages/vehicle/vehicle_camera.h"

namespace dm::vehicle {

void RegisterVehicleTypes() { TypeRegistry::Instance().Register<VehicleCamera>(); }

}  // namespace dm::vehicle
