/*
 * Enters the package's types in the process-wide TypeRegistry. Components are registered by type,
 * while VehicleSettings, which is no component, goes in as statics bound to its single instance.
 * The truck's types are left to RegisterTruckTypes.
 */
#include "packages/vehicle/vehicle_types.h"

#include "packages/vehicle/dashboard.h"
#include "packages/vehicle/drag_zone.h"
#include "packages/vehicle/mobile_controls.h"
#include "packages/vehicle/skidmarks.h"
#include "packages/vehicle/truck_controller.h"
#include "packages/vehicle/vehicle_camera.h"
#include "packages/vehicle/vehicle_settings.h"
#include "packages/vehicle/vehicle_test_controller.h"

namespace dm::vehicle {

void RegisterVehicleTypes() {
  // The process-wide settings object, for scripts and the debug tools.
  TypeRegistry::Instance().RegisterStatics<VehicleSettings>(
      "VehicleSettings", +[](TypeBuilder<VehicleSettings>& t) {
        // The registry is given addresses inside this object, which stay valid because Instance()
        // returns a function-local static. Only the three fields below are exposed; a new setting
        // needs its own line here.
        VehicleSettings& s = VehicleSettings::Instance();
        t.Static("behaviorType", &s.behaviorType);
        t.Static("mobileController", &s.mobileController);
        t.Static("mobileControllerEnabled", &s.mobileControllerEnabled);
      });
  TypeRegistry::Instance().Register<VehicleCamera>();
  TypeRegistry::Instance().Register<TouchPedal>();
  TypeRegistry::Instance().Register<SteeringWheelControl>();
  TypeRegistry::Instance().Register<DragZone>();
  TypeRegistry::Instance().Register<Dashboard>();
  TypeRegistry::Instance().Register<VehicleTestController>();
  TypeRegistry::Instance().Register<Skidmarks>();
  RegisterTruckTypes();
}

}  // namespace dm::vehicle
