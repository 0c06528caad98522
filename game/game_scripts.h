#pragma once
// The game's own script commands and command-line tools.
namespace dm {
class App;
class ScriptRunner;
}  // namespace dm

namespace dm::game {
// `expect save MEMBER VALUE`: a member of the save record (byte arrays as their length).
void AddGameScriptCommands(ScriptRunner& runner);
// `--dump-save`: prints the save record as one JSON object; the exit code.
int DumpSave();
}  // namespace dm::game
