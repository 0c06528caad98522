/*
 * Runs the menu's job search display and the tutorial hints. JobSearch goes through a fixed chain:
 * OnEnable arms one country marker, a delayed OnCollider switches the sweep's collider on, the
 * trigger contact reveals the marker, and Found shows the result and hides the search. RadarSweep
 * turns its object and fills its trail on its own, and MainTutorialNotification picks its hint
 * from stored preferences.
 */
#include "game/menu/job_search.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/physics2d/physics2d.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "game/game_state/game_controller.h"
#include "game/menu/game_play_ui_controller.h"

namespace dm::game {

void JobSearch::Register(TypeBuilder<JobSearch>& t) {
  t.Field("Countries", &JobSearch::Countries);
  t.Field("JobTaken", &JobSearch::JobTaken);
  t.Field("number", &JobSearch::number);
  // These two names must match the strings passed to Invoke below.
  t.Handler("OnCollider", &JobSearch::OnCollider);
  t.Handler("Found", &JobSearch::Found);
}

namespace {

// The collider and image are switched apart from the object itself, so a marker can be active and
// touchable yet unseen.
void SetMarker(GameObject* marker, bool collider, bool image, bool active) {
  if (!marker) return;
  if (auto* box = marker->GetComponent<BoxCollider2D>()) box->SetEnabled(collider);
  if (auto* img = marker->GetComponent<Image>()) img->SetEnabled(image);
  marker->SetActive(active);
}

void SetSweep(GameObject& self, bool live) {
  if (auto* sweep = self.GetComponent<PolygonCollider2D>()) sweep->SetEnabled(live);
}

}  // namespace

void JobSearch::OnEnable() {
  // `number` still holds the marker of the previous search here, so that one is cleared before a
  // new one is chosen.
  if (number >= 0 && number < static_cast<int>(Countries.size()))
    SetMarker(Countries[static_cast<size_t>(number)], false, false, false);
  SetSweep(gameObject(), false);
  // The last country with a matching name wins; with no match `number` keeps its value and that
  // marker is used again.
  for (size_t i = 0; i < Countries.size(); ++i)
    if (Countries[i] && Countries[i]->name() == GameController::StartingLocation) number = static_cast<int>(i);
  // The image stays off until the sweep touches the marker.
  if (number >= 0 && number < static_cast<int>(Countries.size()))
    SetMarker(Countries[static_cast<size_t>(number)], true, false, true);
  Invoke("OnCollider", static_cast<float>(Random::Range(2, 4)));
  SetShown(JobTaken, false);
  Trace::Emit("jobsearch", {{"step", "start"}, {"marker", number}});
}

void JobSearch::OnCollider() {
  SetSweep(gameObject(), true);
  Trace::Emit("jobsearch", {{"step", "sweep"}});
}

void JobSearch::OnTriggerEnter2D(Collider2D& other) {
  // Switched off at the first contact, so the sweep doesn't go on to touch further markers and
  // queue another Found.
  SetSweep(gameObject(), false);
  if (auto* img = other.gameObject().GetComponent<Image>()) img->SetEnabled(true);
  Invoke("Found", 1.0f);
  Trace::Emit("jobsearch", {{"step", "touched"}, {"marker", other.gameObject().name()}});
}

void JobSearch::Found() {
  MenuSfx("Achievement");
  SetShown(JobTaken, true);
  Trace::Emit("jobsearch", {{"step", "found"}});
  // Comes last because it ends the search; making the object active again starts a new one through
  // OnEnable.
  gameObject().SetActive(false);
}

void RadarSweep::Register(TypeBuilder<RadarSweep>& t) { t.Field("degreesPerSecond", &RadarSweep::degreesPerSecond); }

void RadarSweep::Update() {
  glm::vec3 e = transform().LocalEulerAngles();
  // fmod keeps the sign, so the angle stays between -360 and 360 whichever way the sweep turns.
  e.z = std::fmod(e.z + degreesPerSecond * Time::DeltaTime(), 360.0f);
  transform().SetLocalEulerAngles(e);
  // The trail: a radial fill from 12 o'clock that grows with the turn.
  if (auto* img = gameObject().GetComponent<Image>()) {
    // Turns the angle into a clockwise share of the circle: -90 gives 90 and a fill of 0.25, while
    // 90 gives -90, then 270 and 0.75.
    float turned = std::fmod(-e.z, 360.0f);
    if (turned < 0.0f) turned += 360.0f;
    img->fillAmount = turned / 360.0f;
  }
}

void MainTutorialNotification::Register(TypeBuilder<MainTutorialNotification>& t) {
  t.Field("VehicleNoti", &MainTutorialNotification::VehicleNoti);
  t.Field("SettingNoti", &MainTutorialNotification::SettingNoti);
  t.Field("FeedbackNoti", &MainTutorialNotification::FeedbackNoti);
}

void MainTutorialNotification::Awake() {
  // Defaults are written only for absent keys, so stored progress survives later visits.
  if (!Prefs::HasKey("CurrentNoti")) Prefs::SetString("CurrentNoti", "TruckUpgrade");
  for (const char* key : {"IsTruckUpgradeDone", "IsSettingDone", "IsFeedbackDone"})
    if (!Prefs::HasKey(key)) Prefs::SetString(key, "No");
  // At most one hint is shown; a value other than these three hides them all.
  const std::string step = Prefs::GetString("CurrentNoti");
  SetShown(VehicleNoti, step == "TruckUpgrade");
  SetShown(SettingNoti, step == "Settings");
  SetShown(FeedbackNoti, step == "Feedback");
}

}  // namespace dm::game
