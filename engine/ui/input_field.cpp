/*
 * Edits one string and keeps its display in step. InputFieldFocus passes platform input to the
 * field that the event system holds as focused. Typing and backspace both build a whole new string
 * and hand it to SetText, which applies the limit, updates the display and announces a real
 * change. The focus itself is stored in EventSystem, not in the field.
 */
#include "engine/ui/input_field.h"

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text_layout.h"

namespace dm {

void InputField::Register(TypeBuilder<InputField>& t) {
  t.Field("interactable", &InputField::interactable);
  t.Field("text", &InputField::text);
  t.Field("placeholder", &InputField::placeholder);
  t.Field("textComponent", &InputField::textComponent);
  t.Field("characterLimit", &InputField::characterLimit);
  t.Field("onEndEdit", &InputField::onEndEdit);
  t.Field("onValueChanged", &InputField::onValueChanged);
  t.Readout("isFocused", &InputField::isFocused);
  t.Handler("SetText", &InputField::SetText);
  t.Handler("ActivateInputField", &InputField::ActivateInputField);
  t.Handler("DeactivateInputField", &InputField::DeactivateInputField);
}

bool InputField::isFocused() const { return EventSystem::Instance().FocusedField() == this; }

std::string InputField::Limited(std::string value) const {
  // The limit counts code points while resize counts bytes; Utf8Prefix converts between them so
  // that no character is cut in half.
  if (characterLimit > 0) value.resize(Utf8Prefix(value, static_cast<size_t>(characterLimit)));
  return value;
}

void InputField::Refresh() {
  // Compared first because LateUpdate calls this every frame, and an unchanged text should not be
  // set again.
  if (textComponent && !textComponent->IsDestroyed() && textComponent->text() != text) textComponent->SetText(text);
  if (placeholder && !placeholder->IsDestroyed() && placeholder->activeSelf() != text.empty())
    placeholder->SetActive(text.empty());
}

void InputField::SetText(const std::string& value) {
  std::string next = Limited(value);
  // Compared after the cut: with a limit of 5 and "hello" in the field, typing "x" yields "hello"
  // again and no onValueChanged. The handlers run last, when the text and the display already
  // agree.
  const bool changed = next != text;
  text = std::move(next);
  Refresh();
  if (changed) onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
  if (interactable && isActiveAndEnabled()) EventSystem::Instance().SetFocus(this);
}

void InputField::DeactivateInputField() {
  if (isFocused()) EndEdit();
}

void InputField::Type(std::string_view utf8) {
  // Control characters (a pasted newline, tabs) are not part of one line.
  std::string clean;
  // The unsigned cast matters where char is signed: the bytes of a multi-byte UTF-8 character
  // would be negative there and be dropped as control characters.
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) clean += c;
  if (!clean.empty()) SetText(text + clean);
}

void InputField::Backspace() {
  if (text.empty()) return;
  // Removes one code point, not one byte: "né" has 3 bytes but length 2, so a prefix of 1 leaves
  // "n".
  const size_t n = Utf8Length(text);
  SetText(text.substr(0, Utf8Prefix(text, n - 1)));
}

void InputField::EndEdit() {
  if (!isFocused()) return;
  // The focus is given up before the handlers run, so a handler that calls EndEdit again returns
  // at the check above and onEndEdit fires once.
  EventSystem::Instance().SetFocus(nullptr);
  onEndEdit.Invoke(text);
}

// Applies the limit to the initial text without calling onValueChanged.
void InputField::Awake() {
  text = Limited(text);
  Refresh();
}

void InputField::OnEnable() { EventSystem::TrackHandler(*this, true); }

void InputField::OnDisable() {
  // This call clears the focus directly, so disabling a field in mid-edit does not call onEndEdit.
  EventSystem::TrackHandler(*this, false);
  if (isFocused()) EventSystem::Instance().SetFocus(nullptr);
}

void InputField::LateUpdate() {
  // Picks up a text written straight into the field.
  Refresh();
}

void InputField::OnPointerClick(const PointerEvent&) { ActivateInputField(); }

InputField* InputFieldFocus::Focused() { return EventSystem::Instance().FocusedField(); }

void InputFieldFocus::TextInput(std::string_view utf8) {
  if (InputField* f = Focused()) f->Type(utf8);
}

void InputFieldFocus::Backspace() {
  if (InputField* f = Focused()) f->Backspace();
}

void InputFieldFocus::Enter() {
  if (InputField* f = Focused()) f->EndEdit();
}

}  // namespace dm
