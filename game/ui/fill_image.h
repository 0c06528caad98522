#pragma once
// A looping fill indicator (a loading ring or bar): the object's image fills
// from empty to full in 3.33 s, empties and starts again.
//
// The fill is one value `t` for the whole class: each active FillImage, every
// frame, shows `t` and then advances it by 0.3 x the frame's length. So all
// of them show (nearly) the same fill and, with n active, one round takes
// 1 / (0.3 x n) seconds. The frame's length is real time, so the indicator
// keeps turning behind a loading screen shown while the game is paused.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/ui/image.h"

namespace dm::game {

class FillImage : public Component {
  DM_COMPONENT(FillImage)
 public:
  static void Register(TypeBuilder<FillImage>& b);

  static float t;  // shared fill, 0..1
  Image* image = nullptr;

  static constexpr float kRate = 0.3f;  // fill a second, per active indicator

  // Takes the object's own image.
  void Start() override;
  void Update() override;
};

}  // namespace dm::game
