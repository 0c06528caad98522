/*
 * Builds the picker's screen pieces as objects with UI components attached. The builders stack:
 * Panel adds an image to a Box, and CaptionButton puts a Label on a Panel. Each hangs its object
 * under the given parent and returns a reference for further changes. Shorten stands apart and
 * trims text for display.
 */
#include "packages/gallery/picker_ui.h"

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_build.h"

namespace dm::gallery::ui {

GameObject& Overlay(GameObject& parent, const char* name, int sortingOrder) {
  GameObject& root = World::Current().CreateObject(name, &parent.transform());
  root.SetLayer(UiLayer());
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  canvas.overrideSorting = true;  // drawn in its own place even under another canvas
  root.AddComponent<RectTransform>().SetStretch();
  GameObject& shade = World::Current().CreateObject("Shade", &root.transform());
  shade.SetLayer(UiLayer());
  shade.AddComponent<RectTransform>().SetStretch();
  shade.AddComponent<Image>().color = kShade;
  return root;
}

GameObject& Box(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos,
                glm::vec2 size) {
  // The same anchor is passed twice, which pins the box to one point, so its size does not follow
  // the parent's.
  return CreateUiRect(parent, name, anchor, anchor, pos, size, pivot);
}

GameObject& Panel(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos,
                  glm::vec2 size, glm::vec4 color) {
  GameObject& go = Box(parent, name, anchor, pivot, pos, size);
  go.AddComponent<Image>().color = color;
  return go;
}

Text& Label(GameObject& parent, const char* name, const std::string& text, float fontSize, glm::vec4 color,
            glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size, bool bold, int alignment) {
  GameObject& go = Box(parent, name, anchor, pivot, pos, size);
  Text& t = go.AddComponent<Text>();
  t.SetText(text);
  t.fontSize = fontSize;
  t.color = color;
  t.bold = bold;
  t.alignment = static_cast<TextAlign>(alignment);
  return t;
}

Button& CaptionButton(GameObject& parent, const char* name, const std::string& caption, glm::vec2 anchor,
                      glm::vec2 pivot, glm::vec2 pos, glm::vec2 size, glm::vec4 color, std::function<void()> onClick) {
  GameObject& go = Panel(parent, name, anchor, pivot, pos, size, color);
  Button& b = go.AddComponent<Button>();
  b.targetGraphic = go.GetComponent<Image>();
  b.onClick.AddListener(std::move(onClick));
  // The label is inset by 12 by 6 units in total, so a 200 x 64 button gets a 188 x 58 caption
  // area.
  Text& t = Label(go, "Text", caption, 24.0f, kText, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size - glm::vec2(12, 6), true);
  t.wrap = false;
  return b;
}

// Counts characters by skipping UTF-8 continuation bytes, and remembers the byte where the last
// three allowed characters would begin. With maxChars 10, a 12-character name is cut before its
// 8th character, giving 7 plus the three dots; a name of exactly 10 comes back whole.
std::string Shorten(const std::string& text, std::size_t maxChars) {
  std::size_t chars = 0, cut = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (chars == (maxChars > 3 ? maxChars - 3 : 0)) cut = i;
    ++chars;
  }
  if (chars <= maxChars || cut == std::string::npos) return text;
  return text.substr(0, cut) + "...";
}

}  // namespace dm::gallery::ui
