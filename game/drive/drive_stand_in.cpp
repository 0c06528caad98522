/*
 * Shows a text summary of the job chosen in the menu and offers a way back. Start combines the
 * truck number from the save file with GameController's class-wide values, writes them to the
 * label and emits the same values as a trace event.
 */
#include "game/drive/drive_stand_in.h"

#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/ui/text.h"
#include "game/game_state/game_controller.h"

namespace dm::game {

void DriveStandIn::Register(TypeBuilder<DriveStandIn>& t) {
  t.Field("details", &DriveStandIn::details);
  t.Handler("BackToMenu", &DriveStandIn::BackToMenu);
}

void DriveStandIn::Start() {
  if (!details) return;  // the tutorial's stand-in only leads on
  int truck = 0;
  try {
    truck = GameController::Instance().GetTruckData("CurrentTruck");
  } catch (const SaveFileError& e) {
    // An unreadable save does not stop the summary: truck stays 0 and the rest is still shown.
    Log::Error(std::string("drive: ") + e.what());
  }
  std::ostringstream out;
  // The stored truck index counts from zero, so index 2 reads "RADO # 3", while the trace below
  // reports 2. The trailer number is printed as it is.
  out << "RADO # " << truck + 1 << "   TRAILER " << GameController::CurrentTrailer << "\n"
      << GameController::StartingLocation << " TO " << GameController::DestinationLocation << "\n"
      << "TANK " << GameController::ThisTruckTotalFuel << " L   TOP SPEED " << GameController::TruckMaxSpeed << " KM/H";
  details->SetText(out.str());
  Trace::Emit("drive", {{"CurrentTruck", truck},
                        {"CurrentTrailer", GameController::CurrentTrailer},
                        {"StartingLocation", GameController::StartingLocation},
                        {"DestinationLocation", GameController::DestinationLocation},
                        {"ThisTruckTotalFuel", GameController::ThisTruckTotalFuel},
                        {"TruckMaxSpeed", GameController::TruckMaxSpeed}});
}

void DriveStandIn::BackToMenu() { SceneManager::LoadScene("GamePlay"); }

void RegisterDriveTypes() { TypeRegistry::Instance().Register<DriveStandIn>(); }

}  // namespace dm::game
