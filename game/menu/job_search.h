#pragma once
// The job search shown after a destination is confirmed: a radar sweep goes
// live after 2 or 3 seconds, touches the marker of the chosen pick-up
// location, lights it, and a second later shows the job-taken view with the
// play button. Its delays count scaled game time, so it waits while paused.
//
// Its own object carries the sweep's PolygonCollider2D; each marker of
// `Countries` is named like its location and carries a BoxCollider2D and an
// Image. RadarSweep turns the sweep.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/type_registry.h"

namespace dm::game {

class JobSearch final : public Component {
  DM_COMPONENT(JobSearch)
 public:
  static void Register(TypeBuilder<JobSearch>& t);

  std::vector<GameObject*> Countries;
  GameObject* JobTaken = nullptr;
  int number = 0;

  void OnEnable() override;
  void OnCollider();
  void Found();
  void OnTriggerEnter2D(Collider2D& other) override;
};

// Turns its object about the screen's normal at a steady rate (the radar
// beam). The sweep's trail is drawn by the radial fill of its Image, which
// follows the angle.
class RadarSweep final : public Component {
  DM_COMPONENT(RadarSweep)
 public:
  static void Register(TypeBuilder<RadarSweep>& t);
  float degreesPerSecond = -120.0f;  // clockwise
  void Update() override;
};

// Shows one notification marker at a time on the menu button to try next
// (garage, then settings, then feedback). Acts once, at creation.
class MainTutorialNotification final : public Component {
  DM_COMPONENT(MainTutorialNotification)
 public:
  static void Register(TypeBuilder<MainTutorialNotification>& t);
  GameObject* VehicleNoti = nullptr;
  GameObject* SettingNoti = nullptr;
  GameObject* FeedbackNoti = nullptr;
  void Awake() override;
};

}  // namespace dm::game
