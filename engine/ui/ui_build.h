#pragma once
// Builders for UI made in code rather than in a scene file (overlays over
// every scene, notices, the picture browser): objects on the "UI" layer with
// a rectangle, and a full-screen root canvas of their own.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/game_object.h"

namespace dm {

// The layer UI objects sit on ("UI").
int UiLayer();

// A child of `parent` on the UI layer with a rectangle: anchors, anchored
// position, size and pivot as a scene file would give them.
GameObject& CreateUiRect(GameObject& parent, std::string name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                         glm::vec2 anchoredPosition, glm::vec2 sizeDelta, glm::vec2 pivot = glm::vec2(0.5f));

// A root object with a canvas over the whole screen, drawn at `sortingOrder`.
GameObject& CreateUiRoot(std::string name, int sortingOrder);

}  // namespace dm
