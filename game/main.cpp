// Dunmoravel: the game's entry point. The engine's App runs the frame loop;
// the game adds its types, its script commands, its own flags and the
// package services that live for the whole run.
#include <cstdio>
#include <memory>

#include "engine/app/app.h"
#include "game/game_scripts.h"
#include "game/game_types.h"
#include "game/menu/menu_settings.h"
#include "game/rewards/house_video.h"
#include "packages/ads/ads.h"
#include "packages/vehicle/vehicle_scripts.h"

int main(int argc, char** argv) {
  dm::App app;
  bool dumpSave = false;
  bool badAds = false;
  dm::ads::Fill fill = dm::ads::Fill::Available;
  app.AddFlag("--dump-save", false, "print the save record as JSON and exit",
              [&](const std::string&) { dumpSave = true; });
  app.AddFlag("--ads", true, "available (the house video plays) or none (no video ever loads)",
              [&](const std::string& v) {
                if (v == "available")
                  fill = dm::ads::Fill::Available;
                else if (v == "none")
                  fill = dm::ads::Fill::None;
                else
                  badAds = true;
              });
  if (!app.Parse(argc, argv)) return 2;
  if (badAds) {
    std::fprintf(stderr, "dunmoravel: --ads takes \"available\" or \"none\"\n");
    return 2;
  }
  if (!app.Prepare()) return 1;
  if (app.options().dumpPrefs) {
    app.DumpPrefs();
    return 0;
  }
  if (dumpSave) return dm::game::DumpSave();

  dm::game::RegisterGameTypes();
  std::unique_ptr<dm::ads::AdsSdk> ads;
  dm::game::HouseVideo houseVideo;
  app.onEngineReady = [&](dm::App& a) {
    // The player's stored effects and texture quality hold from the first scene on.
    dm::game::ApplyStoredRenderExtras();
    ads = std::make_unique<dm::ads::AdsSdk>(fill);
    ads->SetPresenter(&houseVideo);
    a.engine().AddSystem(*ads);
    if (a.script()) {
      dm::game::AddGameScriptCommands(*a.script());
      dm::vehicle::AddVehicleScriptCommands(*a.script());
    }
  };
  const int code = app.Run("Boot");
  return code;
}
