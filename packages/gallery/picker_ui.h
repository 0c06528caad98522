#pragma once
// Small builders for the picker's screens, which are made in code: boxes,
// labels and captioned buttons on the UI layer, in the look of the game's
// menus (dark slate, amber accents, white upper-case captions).
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/game_object.h"

namespace dm {
class Button;
class Canvas;
class Text;
}  // namespace dm

namespace dm::gallery::ui {

inline constexpr glm::vec4 kShade{0.02f, 0.03f, 0.04f, 0.92f};
inline constexpr glm::vec4 kPanel{0.10f, 0.12f, 0.16f, 1.0f};
inline constexpr glm::vec4 kTile{0.22f, 0.27f, 0.35f, 1.0f};
inline constexpr glm::vec4 kAccent{1.0f, 0.72f, 0.15f, 1.0f};
inline constexpr glm::vec4 kText{0.95f, 0.96f, 0.98f, 1.0f};
inline constexpr glm::vec4 kTextDim{0.70f, 0.74f, 0.80f, 1.0f};
inline constexpr glm::vec4 kBad{0.85f, 0.25f, 0.22f, 1.0f};

// A full-screen root of its own, drawn over the scene's UI at `sortingOrder`;
// its shade takes every press so nothing under it can be touched.
GameObject& Overlay(GameObject& parent, const char* name, int sortingOrder);
// A rectangle at one anchor point of its parent.
GameObject& Box(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size);
// A box with a plain-colour image.
GameObject& Panel(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos,
                  glm::vec2 size, glm::vec4 color);
Text& Label(GameObject& parent, const char* name, const std::string& text, float fontSize, glm::vec4 color,
            glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size, bool bold = false, int alignment = 1);
// A button with a caption child "Text"; `onClick` runs when it is pressed.
Button& CaptionButton(GameObject& parent, const char* name, const std::string& caption, glm::vec2 anchor,
                      glm::vec2 pivot, glm::vec2 pos, glm::vec2 size, glm::vec4 color, std::function<void()> onClick);

// Cuts a name to at most `maxChars` characters (UTF-8 aware), ending in "...".
std::string Shorten(const std::string& text, std::size_t maxChars);

}  // namespace dm::gallery::ui
