#pragma once
// Pressed-button feedback: while a finger goes down on the button an outline
// flashes (shown, grown to OutlineScale, hidden) and the listed images tint
// to ColorToApply; when it lifts, the outline is gone at once and the images
// fade back to white at the stored "Transparency" (the driving controls'
// opacity).
//
// The scene binds OnDown and OnUp to the button's onPointerDown and
// onPointerUp lists. The tweens run on the real clock, so buttons answer
// while the game is paused.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/type_registry.h"
#include "engine/ui/image.h"
#include "packages/tween/tween.h"

namespace dm::game {

class OnPressed : public Component {
  DM_COMPONENT(OnPressed)
 public:
  static void Register(TypeBuilder<OnPressed>& t);

  std::vector<Image*> ImagesToEffect;
  glm::vec4 ColorToApply{0.78f, 0.78f, 0.78f, 1.0f};  // the pressed tint
  float ColorApplyDuration = 0.1f;                    // seconds
  GameObject* Outline = nullptr;                      // the outline's object
  float OutlineScale = 1.3f;
  float OutlineScaleDuration = 0.2f;  // seconds
  glm::vec3 NormalScale{1.0f};        // the outline's scale at rest (read at creation)

  // Hides the outline and remembers its scale.
  void Awake() override;
  // Puts a button hidden in mid-press back at rest.
  void OnDisable() override;

  void OnDown();
  void OnUp();
  // Hides the outline.
  void OutlineOff();

 private:
  void TintImages(glm::vec4 color);
  void StopTweens();
  tween::Tween outlineTween_;
  std::vector<tween::Tween> tintTweens_;
  bool pressed_ = false;  // down without its up yet
};

}  // namespace dm::game
