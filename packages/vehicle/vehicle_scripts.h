#pragma once
// Script commands for driving: `input throttle|brake|steer|handbrake|clutch VALUE`
// sets that control of the player's truck (it holds until changed; `input
// release` hands the truck back to the devices).
namespace dm {
class ScriptRunner;
}

namespace dm::vehicle {
void AddVehicleScriptCommands(ScriptRunner& runner);
}
