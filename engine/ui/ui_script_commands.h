#pragma once
// Script commands that drive the UI through the event system, as a player
// would (engine/script/script_runner.h has the language):
//
//   click PATH              press and release at the centre of PATH's rect
//   pointer down|up PATH    only the press, or only the release
//
// PATH is an object path from a scene root ("Canvas/Menu/PlayButton") or a
// TYPE.FIELD[INDEX] reference that names an object. The pointer goes where
// the object is: if something else is on top, that gets it, and a
// non-interactable button ignores it; the script goes on either way.
#include "engine/script/script_runner.h"

namespace dm {

// The pointer id script presses use (0 is the mouse, small ids are fingers).
inline constexpr int kScriptPointerId = 1000;

void AddUiScriptCommands(ScriptRunner& runner);

}  // namespace dm
