#pragma once
// Registers the vehicle package's component types.
namespace dm::vehicle {
void RegisterVehicleTypes();
}
