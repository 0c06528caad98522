// Dunmoravel: the game's entry point. The engine's App runs the frame loop;
// the game adds its types, its script commands and its own flags.
#include "engine/app/app.h"
#include "game/game_scripts.h"
#include "game/game_types.h"

int main(int argc, char** argv) {
  dm::App app;
  bool dumpSave = false;
  app.AddFlag("--dump-save", false, "print the save record as JSON and exit",
              [&](const std::string&) { dumpSave = true; });
  if (!app.Parse(argc, argv)) return 2;
  if (!app.Prepare()) return 1;
  if (app.options().dumpPrefs) {
    app.DumpPrefs();
    return 0;
  }
  if (dumpSave) return dm::game::DumpSave();

  dm::game::RegisterGameTypes();
  app.onEngineReady = [](dm::App& a) {
    if (a.script()) dm::game::AddGameScriptCommands(*a.script());
  };
  return app.Run("Boot");
}
