#pragma once
// The menu's intro: a short camera flight round the truck on the stage.
// Making the object active plays it from the start: a fade from black,
// `Camera1` circling the truck, then `Camera2` gliding in low towards its
// front, and at the end `showAtEnd` is shown and `onFinished` called (the
// menu's TimeLineOnFrontCanvas).
// Times are in scaled seconds, as the menu runs at time scale 1.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/handler_list.h"
#include "engine/data/type_registry.h"

namespace dm {
class Image;
}

namespace dm::game {

class IntroTimeline final : public Component {
  DM_COMPONENT(IntroTimeline)
 public:
  static void Register(TypeBuilder<IntroTimeline>& t);

  GameObject* Camera1 = nullptr;
  GameObject* Camera2 = nullptr;
  GameObject* target = nullptr;        // what the cameras look at
  Image* fade = nullptr;               // full-screen black image faded out at the start
  float firstShot = 4.0f;              // seconds
  float secondShot = 3.5f;             // seconds
  float radius = 11.0f;                // metres from the target in the first shot
  float height = 3.0f;                 // metres above the target in the first shot
  std::vector<GameObject*> showAtEnd;  // the stage camera that takes over
  HandlerList onFinished;

  void OnEnable() override;

 private:
  Sequence Play();
  void Aim(GameObject& camera, const glm::vec3& from) const;
};

}  // namespace dm::game
