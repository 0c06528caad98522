// The garage: one truck on the stage with its five properties; browse the
// roster, select an unlocked truck, buy a locked one, look at it all round.
// Only a selection or a purchase changes the save file.
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/game_state/game_controller.h"
#include "game/menu/game_play_ui_controller.h"

namespace dm::game {

namespace {

// A float as plain text: the shortest form that reads back the same
// ("9.5", "300", "1500").
std::string FloatText(float v) {
  // The stream keeps its default format, at most six significant digits with trailing zeros
  // dropped, so 9.5 gives "9.5" and 300.0 gives "300".
  std::ostringstream out;
  out << v;
  return out.str();
}

float At(const std::vector<float>& values, int index) {
  // The sign is tested before the cast to size_t, because a negative index would otherwise turn
  // into a huge position. An index outside the list yields 0, so a truck without an entry shows an
  // empty value instead of reading past the end.
  return index >= 0 && index < static_cast<int>(values.size()) ? values[static_cast<size_t>(index)] : 0.0f;
}

void ShowProperty(Text* label, Slider* bar, float value) {
  // Label and bar are tested separately, so a property with only one of the two in the scene still
  // shows its value there.
  if (label) label->SetText(FloatText(value));
  if (bar) bar->SetValue(value);
}

// The label inside the buy control that shows the price.
Text* PriceLabel(GameObject* buy) { return buy ? buy->GetComponentInChildren<Text>(true) : nullptr; }

}  // namespace

void GamePlayUIController::TruckProperties() {
  // TruckShowing indexes all five lists in parallel: entry 2 of each belongs to Trucks[2]. A new
  // truck therefore needs an entry at the same position in every list, and this method has to run
  // after each change of TruckShowing.
  ShowProperty(TruckWeightText, TruckWeightSlider, At(TruckWeight, TruckShowing));
  ShowProperty(TruckSpeedText, TruckSpeedSlider, At(TruckSpeed, TruckShowing));
  ShowProperty(TruckTorqueText, TruckTorqueSlider, At(TruckTorque, TruckShowing));
  ShowProperty(TruckRpmText, TruckRpmSlider, At(TruckRpm, TruckShowing));
  ShowProperty(TruckFuelCapacityText, TruckFuelCapacitySlider, At(TruckFuelCapacity, TruckShowing));
}

void GamePlayUIController::TOnChangeTruckClick() {
  MenuSfx("Transition");
  // Which of the two footers is active also serves as the garage's state: BackFrom("Truck") reads
  // it to choose between leaving the garage and returning to this first footer.
  SetShown(FooterChangeAndUpgradeTruck, false);
  SetShown(FooterChangeTruck, true);
}

void GamePlayUIController::TOnUpgradeTruckClick() {
  MenuSfx("Transition");
  SetShown(FooterChangeAndUpgradeTruck, false);
}

void GamePlayUIController::TTakeScreenshotOfTruck() { MenuSfx("BtnClick"); }

void GamePlayUIController::TViewTrucks(int LeftOrRight) {
  MenuSfx("BtnClick");
  const int count = static_cast<int>(Trucks.size());
  if (count == 0) return;
  // The old truck is hidden before the index moves, since afterwards nothing remembers which one
  // was on the stage.
  if (TruckShowing >= 0 && TruckShowing < count) SetShown(Trucks[static_cast<size_t>(TruckShowing)], false);
  TruckShowing += LeftOrRight;
  // Browsing wraps at both ends. With 5 trucks, a step of -1 from index 0 gives -1 and lands on 4;
  // a step of +1 from 4 gives 5 and lands on 0. A longer step that overshoots also lands on the
  // nearest end rather than wrapping by the remainder.
  if (TruckShowing < 0) TruckShowing = count - 1;
  if (TruckShowing >= count) TruckShowing = 0;
  SetShown(Trucks[static_cast<size_t>(TruckShowing)], true);
  // The number shown counts from 1 while the index counts from 0, so index 0 reads "RADO # 1".
  if (CurrentTruckNmbrText) CurrentTruckNmbrText->SetText("RADO # " + std::to_string(TruckShowing + 1));
  TruckProperties();
  Trace::Emit("menu", {{"truck", TruckShowing}});

  try {
    GameController& gc = GameController::Instance();
    if (gc.GetThisTruckUnlockedOrNot(TruckShowing)) {
      // An unlocked truck shows exactly one of the two controls: the "selected" mark if the save
      // file names it as current, otherwise the button that selects it.
      const bool current = TruckShowing == gc.GetTruckData("CurrentTruck");
      SetShown(SelectTruckObj, !current);
      SetShown(SelectedTruckObj, current);
      SetShown(BuyWithCashObj, false);
    } else {
      if (Text* price = PriceLabel(BuyWithCashObj)) {
        const int p = TruckShowing < static_cast<int>(TruckUnlockedCashPrice.size())
                          ? TruckUnlockedCashPrice[static_cast<size_t>(TruckShowing)]
                          : 0;
        price->SetText(std::to_string(p));
      }
      SetShown(BuyWithCashObj, true);
    }
  } catch (const SaveFileError& e) {
    Log::Error(std::string("garage: ") + e.what());
  }
}

void GamePlayUIController::TSelectThisTruck() {
  try {
    // The save comes first. If it throws, the method returns with the controls as they were, so
    // the screen does not claim a selection that was not stored.
    GameController::Instance().SetCurrentTruck(TruckShowing);
  } catch (const SaveFileError& e) {
    Log::Error(std::string("selecting a truck: ") + e.what());
    return;
  }
  SetShown(SelectTruckObj, false);
  SetShown(SelectedTruckObj, true);
}

void GamePlayUIController::TPurchaseThisTruckWithCash() {
  const int price = TruckShowing >= 0 && TruckShowing < static_cast<int>(TruckUnlockedCashPrice.size())
                        ? TruckUnlockedCashPrice[static_cast<size_t>(TruckShowing)]
                        : 0;
  GameController& gc = GameController::Instance();
  try {
    // The comparison is strict, so a player holding exactly the price can buy: with 500 in cash
    // and a price of 500 the purchase goes on and leaves 0.
    if (gc.GetTotalCash() < price) {
      MenuSfx("Error");
      NotEnoughCurrency("NOT ENOUGH GOLD");
      return;
    }
    MenuSfx("Achievement");
    gc.SetUnlockThisTruck(TruckShowing);
    gc.SetTotalCash(gc.GetTotalCash() - price);
  } catch (const SaveFileError& e) {
    Log::Error(std::string("buying a truck: ") + e.what());
    return;
  }
  Trace::Emit("menu", {{"bought", TruckShowing}, {"price", price}});
  SetShown(BuyWithCashObj, false);
  // A bought truck becomes the current one at once, through the same path as the select button.
  // UpdateCash follows because the labels do not track the balance by themselves.
  TSelectThisTruck();
  UpdateCash();
}

void GamePlayUIController::NotEnoughCurrency(const std::string& message) {
  if (NotEnoughCurrencyText) NotEnoughCurrencyText->SetText(message);
  SetShown(NotEnoughCurrenyObj, true);
}

void GamePlayUIController::Show360Camera(const std::string& callfrom) {
  SetShown(Camera360CanvasHolder, true);
  // Camera360callFrom remembers the panel hidden here, and BackFrom("Camera360") uses it to show
  // that panel again. A new caller needs a branch in both places. A name that matches none hides
  // no panel and leaves the remembered one unchanged.
  if (callfrom == "Vehicles") {
    Camera360callFrom = "Vehicles";
    SetShown(TruckUpgradePanel, false);
  } else if (callfrom == "Main") {
    Camera360callFrom = "Main";
    SetShown(MainScreenPanel, false);
  } else if (callfrom == "Trailers") {
    Camera360callFrom = "Trailers";
    SetShown(TrailerSlectionPanel, false);
  }
  SetShown(Camera360Panel, true);
  SetShown(FixedCamera, false);
  SetShown(Camera360Cam, true);
  Trace::Emit("menu", {{"panel", "Camera360"}, {"from", callfrom}});
}

}  // namespace dm::game
