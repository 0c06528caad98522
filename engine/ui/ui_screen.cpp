/*
 * Holds the screen size in two process-wide integers; clamping to at least 1 keeps code that
 * divides by the size away from zero.
 */
#include "engine/ui/ui_screen.h"

#include <algorithm>

namespace dm {

namespace {
int gWidth = UiScreen::kReferenceWidth;
int gHeight = UiScreen::kReferenceHeight;
}  // namespace

void UiScreen::SetSize(int width, int height) {
  gWidth = std::max(width, 1);
  gHeight = std::max(height, 1);
}
int UiScreen::Width() { return gWidth; }
int UiScreen::Height() { return gHeight; }
glm::vec2 UiScreen::Size() { return {static_cast<float>(gWidth), static_cast<float>(gHeight)}; }

}  // namespace dm
