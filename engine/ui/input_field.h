#pragma once
// A one-line text entry. A click on it gives it the focus; while focused,
// the platform's text input reaches it through InputFieldFocus (typed UTF-8
// text, backspace, enter). Enter, or a press anywhere else, ends the edit
// and calls onEndEdit with the text; each change calls onValueChanged.
// characterLimit (code points; 0 = none) cuts typed text that would exceed
// it. The textComponent shows the text; the placeholder object is active
// only while the text is empty.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/text.h"
#include "engine/ui/value_handler_list.h"

namespace dm {

class InputField : public Component, public PointerHandler {
  DM_COMPONENT(InputField)
 public:
  static void Register(TypeBuilder<InputField>& t);

  bool interactable = true;
  std::string text;
  GameObject* placeholder = nullptr;
  Text* textComponent = nullptr;
  int characterLimit = 0;
  ValueHandlerList<std::string> onEndEdit;
  ValueHandlerList<std::string> onValueChanged;

  bool isFocused() const;
  // Sets the text (cut to the limit), refreshes the display and calls
  // onValueChanged when it changed.
  void SetText(const std::string& value);
  void ActivateInputField();    // takes the focus
  void DeactivateInputField();  // ends the edit if focused

  // Called by InputFieldFocus while focused.
  void Type(std::string_view utf8);
  void Backspace();
  // Ends the edit: calls onEndEdit once and gives up the focus.
  void EndEdit();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerClick(const PointerEvent&) override;

 private:
  std::string Limited(std::string value) const;
  void Refresh();
};

// The entry point of the platform's text input: goes to the focused field,
// if any.
class InputFieldFocus {
 public:
  static InputField* Focused();
  static void TextInput(std::string_view utf8);
  static void Backspace();
  static void Enter();
};

}  // namespace dm
