#pragma once
// The size of the screen the UI is laid out on, in pixels. The window
// backend sets it when the window opens or resizes; headless runs and tests
// keep the 1280x720 default (the canvases' reference size).
#include <glm/glm.hpp>

namespace dm {

class UiScreen {
 public:
  static constexpr int kReferenceWidth = 1280;
  static constexpr int kReferenceHeight = 720;
  // Sizes below one pixel are taken as one pixel.
  static void SetSize(int width, int height);
  static int Width();
  static int Height();
  static glm::vec2 Size();
};

}  // namespace dm
