// The job set-up: trailer, pick-up location and destination, then the step
// into the drive with the values it takes over. Each step stores its value
// in the class-wide state when it is confirmed, not when it is picked.
#include "engine/core/engine.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/game_state/game_controller.h"
#include "game/menu/game_play_ui_controller.h"
#include "game/rewards/ads_manager.h"

namespace dm::game {

namespace {

// A null component or object matches no name, so the loops below can pass empty list entries
// without a test of their own.
bool Named(const Component* c, const std::string& name) { return c && c->gameObject().name() == name; }
bool Named(const GameObject* o, const std::string& name) { return o && o->name() == name; }

// The marker's "START" / "FINISH" label.
void MarkerText(GameObject* marker, const std::string& text) {
  // A marker without the label child, or a child without a Text, is passed over, so markers need
  // not carry a label.
  if (!marker) return;
  if (Transform* t = marker->transform().Find("StartOrFinishText"))
    if (Text* label = t->gameObject().GetComponent<Text>()) label->SetText(text);
}

}  // namespace

void GamePlayUIController::SelectTrailer(int leftright) {
  MenuSfx("BtnClick");
  const int count = static_cast<int>(Trailers.size());
  if (count == 0) return;
  // CurrentTrailer counts from 1, unlike TruckShowing, hence the - 1 at each access to the list.
  // The range test skips the hiding when the number does not yet point at a trailer.
  if (CurrentTrailer >= 1 && CurrentTrailer <= count)
    SetShown(Trailers[static_cast<size_t>(CurrentTrailer - 1)], false);
  CurrentTrailer += leftright;
  // The same wrap as for the trucks, shifted by one. With 4 trailers, a step of -1 from 1 gives 0
  // and becomes 4; a step of +1 from 4 gives 5 and becomes 1.
  if (CurrentTrailer <= 0) CurrentTrailer = count;
  if (CurrentTrailer > count) CurrentTrailer = 1;
  SetShown(Trailers[static_cast<size_t>(CurrentTrailer - 1)], true);
  Trace::Emit("menu", {{"trailer", CurrentTrailer}});
}

void GamePlayUIController::SelectTrailerAndGo() {
  MenuSfx("BtnClick");
  // The left side is the class-wide value that outlives this menu, the right side the menu's own
  // pick. Until this line a browsed trailer exists only in the menu.
  GameController::CurrentTrailer = CurrentTrailer;
  SetShown(TrailerSlectionPanel, false);
  SetShown(LocationPanel, true);
  Trace::Emit("menu", {{"panel", "Location"}, {"CurrentTrailer", CurrentTrailer}});
}

void GamePlayUIController::SelectLocation(const std::string& obj) {
  MenuSfx("BtnClick");
  // This is only the menu's own pick, so the player can change it freely; LocationSelected copies
  // it to GameController. The confirm button appears here because there is now something to
  // confirm.
  StartingLocation = obj;
  SetShown(LocationSelectedBtn, true);
  // Buttons and markers are matched by object name, so each must be named exactly like the
  // location string passed in. The picked button stops responding and all others respond again,
  // which also undoes an earlier pick.
  for (Button* b : StartingLocationBtns)
    if (b) b->interactable = !Named(b, StartingLocation);
  for (GameObject* marker : StartingLocationHighlighting) SetShown(marker, Named(marker, StartingLocation));
}

void GamePlayUIController::LocationSelected() {
  MenuSfx("BtnClick");
  GameController::StartingLocation = StartingLocation;
  // The starting point is taken out of the destination choices, so a job cannot start and end at
  // the same place. Every button is set either way, so a start rejected earlier comes back when
  // the player returns and picks another.
  for (Button* b : DestinationLocationBtns)
    if (b) b->gameObject().SetActive(!Named(b, StartingLocation));
  // This pass resets the whole destination map: the start marker is shown with "START", every
  // other one is hidden with its text cleared, which also removes a "FINISH" left by an earlier
  // visit.
  for (GameObject* marker : DestinationLocationHighlighting) {
    const bool start = Named(marker, StartingLocation);
    SetShown(marker, start);
    MarkerText(marker, start ? "START" : "");
  }
  SetShown(LocationPanel, false);
  SetShown(DestinationPanel, true);
  Trace::Emit("menu", {{"panel", "Destination"}, {"StartingLocation", StartingLocation}});
}

void GamePlayUIController::SelectDestination(const std::string& obj) {
  MenuSfx("BtnClick");
  DestinationLocation = obj;
  SetShown(DestinationSelectedBtn, true);
  for (Button* b : DestinationLocationBtns)
    if (b) b->interactable = !Named(b, DestinationLocation);
  // Three cases: the picked marker is shown as "FINISH", the start marker is left alone with its
  // "START", and the rest are hidden and cleared. Going from B to C with A as the start thus
  // clears B, labels C and keeps A.
  for (GameObject* marker : DestinationLocationHighlighting) {
    if (Named(marker, DestinationLocation)) {
      SetShown(marker, true);
      MarkerText(marker, "FINISH");
    } else if (!Named(marker, StartingLocation)) {
      SetShown(marker, false);
      MarkerText(marker, "");
    }
  }
}

void GamePlayUIController::DestinationSelected() {
  MenuSfx("BtnClick");
  // The class-wide destination is written before the search object is shown, so whatever runs when
  // that object becomes active already finds the confirmed value.
  GameController::DestinationLocation = DestinationLocation;
  SetShown(DestinationPanel, false);
  SetShown(SearchingJobPanel, true);
  SetShown(JobSearchObj, true);
  Trace::Emit("menu", {{"panel", "SearchingJob"}, {"DestinationLocation", DestinationLocation}});
}

void GamePlayUIController::LetsPlay() {
  MenuSfx("BtnClick");
  // The step waits several times, so it runs as a sequence and this call returns to the button at
  // once.
  StartSequence("GoingInPlayModeCo", GoingInPlayModeCo());
}

// Every wait is in real time: the step into the drive runs while paused.
Sequence GamePlayUIController::GoingInPlayModeCo() {
  // The pointer is cleared right after the object is destroyed, so no later code in this class can
  // reach it through this member. The test on IsDestroyed keeps a second run from destroying it
  // twice.
  if (MainEnvirnment && !MainEnvirnment->IsDestroyed()) World::Current().Destroy(*MainEnvirnment);
  MainEnvirnment = nullptr;
  const auto at = [this](const std::vector<float>& v) {
    return TruckShowing >= 0 && TruckShowing < static_cast<int>(v.size()) ? v[static_cast<size_t>(TruckShowing)] : 0.0f;
  };
  // Both values go into class-wide state because this controller belongs to the menu scene, while
  // the drive reads them after the scene change. A truck without an entry hands over 0.
  GameController::ThisTruckTotalFuel = at(TruckFuelCapacity);
  GameController::TruckMaxSpeed = at(TruckSpeed);
  if (LoadingPanelText) LoadingPanelText->SetText("LOADING JOB");
  SetShown(SearchingJobPanel, false);
  SetShown(LoadingPanel, true);
  Trace::Emit("menu", {{"panel", "LoadingJob"},
                       {"ThisTruckTotalFuel", GameController::ThisTruckTotalFuel},
                       {"TruckMaxSpeed", GameController::TruckMaxSpeed}});
  co_await WaitForSecondsRealtime(0.5f);
  AdsManager& ads = AdsManager::Instance();
  ads.ShowInterstitial();
  // The sequence stays here until the ads manager reports that it may go on, so the scene change
  // cannot cut into a running ad. That report has to turn true also when no ad was shown, or
  // loading would stop at this point.
  co_await WaitUntil([&ads] { return ads.MoveOnAfterAd(); });
  if (LoadingSlider) LoadingSlider->SetValue(10.0f);
  co_await WaitForSecondsRealtime(1.0f);
  // What the menu held is let go with the scene; the drive loads next.
  SceneManager::LoadScene("PlayMode");
}

void GamePlayUIController::BackToMain() {
  MenuSfx("BtnClick");
  SceneManager::LoadScene("GamePlay");
}

}  // namespace dm::game
