/*
 * Adds the `input` command, which edits the stored override of the active player's VehicleInput.
 * Values add up over calls: a throttle line followed by a steer line holds both. While the
 * override is on, Read ignores every device, including for controls no line has set.
 */
#include "packages/vehicle/vehicle_scripts.h"

#include <cstdlib>

#include "engine/script/script_runner.h"
#include "packages/vehicle/truck_controller.h"

namespace dm::vehicle {

void AddVehicleScriptCommands(ScriptRunner& runner) {
  runner.AddCommand("input", [](const ScriptLine& l) {
    TruckController* truck = TruckController::ActivePlayer();
    if (!truck) return ScriptResult::Fail("expected a player truck, got none");
    VehicleInput& in = truck->input();
    if (l.words.size() == 2 && l.words[1] == "release") {
      in.ClearOverride();
      return ScriptResult{};
    }
    if (l.words.size() != 3) return ScriptResult::Fail("usage: input throttle|brake|steer|handbrake|clutch VALUE");
    char* end = nullptr;
    const float v = std::strtof(l.words[2].c_str(), &end);
    // strtof stops at the first character it can't use, so "0.5x" is refused; an empty word would
    // otherwise pass as 0.
    if (l.words[2].empty() || *end != '\0') return ScriptResult::Fail("expected a number, got \"" + l.words[2] + "\"");
    DriverInput& d = in.overrideValues();
    const std::string& what = l.words[1];
    if (what == "throttle")
      d.throttle = v;
    else if (what == "brake")
      d.brake = v;
    else if (what == "steer")
      d.steer = v;
    else if (what == "handbrake")
      d.handbrake = v;
    else if (what == "clutch")
      d.clutch = v;
    else
      return ScriptResult::Fail("unknown control \"" + what + "\" (throttle, brake, steer, handbrake, clutch)");
    // Turns the override on only now, so a bad number or control name leaves its state unchanged.
    in.SetOverride(d);
    return ScriptResult{};
  });
}

}  // namespace dm::vehicle
