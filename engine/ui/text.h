#pragma once
// A text label on a UI object. Texts are shown as given (the game writes its
// display texts in upper case itself). '\n' starts a new line; with `wrap`
// on, lines also break between words to fit the rectangle's width (a word
// wider than the rectangle gets a line of its own). The block of lines sits
// in the rectangle by `alignment` (each line across) and
// `verticalAlignment` (the block up and down).
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace dm {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };
enum class TextVerticalAlign { Top = 0, Middle = 1, Bottom = 2 };

class Text final : public Component {
  DM_COMPONENT(Text)
 public:
  static void Register(TypeBuilder<Text>& t);

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  std::string text_;
  float fontSize = 32.0f;  // reference pixels (1280x720 canvas)
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  TextAlign alignment = TextAlign::Center;
  TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
  bool bold = false;
  bool wrap = true;
  bool raycastTarget = false;  // labels let pointers through to what is under them
};

}  // namespace dm
