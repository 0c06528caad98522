// Sliders (drag along the width, clamping, whole numbers, value callbacks)
// and input fields (focus, typing, limit, placeholder, end of edit).
#include <gmock/gmock.h>

#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "tests/ui/ui_fixture.h"

namespace dm::test {
namespace {

using ::testing::ElementsAre;

// A 400 px wide slider centred on the screen: x 440..840 at y 360.
class SliderTest : public UiTest {
 protected:
  // The slider moves the anchors of its two children: Fill begins stretched over the whole width,
  // and Handle is pinned to a single x with a fixed width of 20.
  void SetUp() override {
    UiTest::SetUp();
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& go = MakeRect(canvas, "Volume", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 20}});
    go.AddComponent<Image>();
    GameObject& fill = MakeRect(go, "Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    GameObject& handle = MakeRect(go, "Handle", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0}});
    slider = &go.AddComponent<Slider>();
    slider->fillRect = fill.GetComponent<RectTransform>();
    slider->handleRect = handle.GetComponent<RectTransform>();
    slider->onValueChanged.AddListener([this](const float& v) { values.push_back(v); });
  }
  Slider* slider = nullptr;
  // Each value the callback delivered, in order, so a test can also see that a call did not
  // happen.
  std::vector<float> values;
};

struct DragCase {
  const char* name;
  float minValue, maxValue;
  bool whole;
  float x;  // where the pointer goes down
  float expect;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class SliderDragTest : public SliderTest, public ::testing::WithParamInterface<DragCase> {};

// The value starts at the minimum without a callback, so in every row but LeftEdge the press
// itself has to change it.
TEST_P(SliderDragTest, PointerSetsTheValueAlongTheWidth) {
  const DragCase& c = GetParam();
  slider->minValue = c.minValue;
  slider->maxValue = c.maxValue;
  slider->wholeNumbers = c.whole;
  slider->SetValueWithoutNotify(c.minValue);
  events().PointerDown(1, {c.x, 360});
  EXPECT_FLOAT_EQ(slider->value, c.expect);
  events().PointerUp(1, {c.x, 360});
}

// The share of the width is (x - 440) / 400. Range: (740 - 440) / 400 = 0.75 of the way from -40
// to 0 is -10. In the whole number rows one unit is 40 px, so 1.4 units round to 1 and 7.6 to 8.
INSTANTIATE_TEST_SUITE_P(Cases, SliderDragTest,
                         ::testing::Values(DragCase{"Middle", 0, 1, false, 640, 0.5f},
                                           DragCase{"Quarter", 0, 1, false, 540, 0.25f},
                                           DragCase{"Range", -40, 0, false, 740, -10.0f},
                                           DragCase{"LeftEdge", 0, 1, false, 440, 0.0f},
                                           DragCase{"WholeRoundsDown", 0, 10, true, 440 + 40 * 1.4f, 1.0f},
                                           DragCase{"WholeRoundsUp", 0, 10, true, 440 + 40 * 7.6f, 8.0f}),
                         [](const auto& i) { return std::string(i.param.name); });

// The press captures the pointer, so later moves count by x alone even at y 300, below the
// slider's 350..370. The release repeats the last position and adds no fifth callback.
TEST_F(SliderTest, DraggingPastTheEndsClampsAndMovesFillAndHandle) {
  events().PointerDown(1, {640, 360});
  events().PointerMove(1, {2000, 300});  // far right, off the slider: still its drag
  EXPECT_FLOAT_EQ(slider->value, 1.0f);
  events().PointerMove(1, {540, 300});
  EXPECT_FLOAT_EQ(slider->value, 0.25f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.25f);
  // The handle's anchor at 0.25 of the width puts its centre at 440 + 0.25 * 400 = 540, right
  // under the pointer.
  EXPECT_FLOAT_EQ(Centre(slider->handleRect->gameObject()).x, 540.0f);
  events().PointerMove(1, {-100, 300});
  events().PointerUp(1, {-100, 300});
  EXPECT_FLOAT_EQ(slider->value, 0.0f);
  EXPECT_THAT(values, ElementsAre(0.5f, 1.0f, 0.25f, 0.0f));
}

// Clamping and rounding come before the comparison with the old value: 9 and 7 both become 5, so
// the second is no change, and 2.4 becomes 2.
TEST_F(SliderTest, SetValueClampsRoundsAndCallsOnlyOnChange) {
  slider->minValue = 0;
  slider->maxValue = 5;
  slider->wholeNumbers = true;
  slider->SetValue(9.0f);
  slider->SetValue(7.0f);  // clamps to 5 again: no change
  slider->SetValue(2.4f);
  EXPECT_THAT(values, ElementsAre(5.0f, 2.0f));
  // A value written into the field is clamped and announced at LateUpdate.
  slider->value = -3.0f;
  // Writing the field directly runs no code, so the slider needs a frame to notice -3, clamp it to
  // 0 and call the listeners.
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value, 0.0f);
  EXPECT_THAT(values, ElementsAre(5.0f, 2.0f, 0.0f));
}

// Takes a float, as a volume setting would.
struct VolumeSink : Component {
  DM_COMPONENT(VolumeSink)
 public:
  // Makes the method available under the name that the "handler" entry of a binding uses.
  static void Register(TypeBuilder<VolumeSink>& t) { t.Handler("SetVolume", &VolumeSink::SetVolume); }
  void SetVolume(float v) { got.push_back(v); }
  std::vector<float> got;
};

// Looks up a binding's "target" as a path in the world. It holds a reference, so the world must
// outlive it; here it is a temporary for one Set call.
struct WorldPaths : RefResolver {
  explicit WorldPaths(World& w) : world(w) {}
  GameObject* Resolve(const std::string& p) const override { return world.FindByPath(p); }
  World& world;
};

// The type is registered first because the binding names it as a string. Set returns an empty
// string on success and a message otherwise. Two changes call Add with 3 each, hence the count of
// 6.
TEST_F(SliderTest, SceneBoundFloatHandlerGetsTheNewValue) {
  TypeRegistry::Instance().Register<VolumeSink>();
  GameObject& ctl = world().CreateObject("Ctl");
  VolumeSink& sink = ctl.AddComponent<VolumeSink>();
  ctl.AddComponent<Recorder>().recordFrames = false;
  // The float handler needs no "arg"; the others keep theirs.
  const std::string err = FieldTraits<ValueHandlerList<float>>::Set(slider->onValueChanged, nlohmann::json::parse(R"([
        {"target": "Ctl", "type": "VolumeSink", "handler": "SetVolume"},
        {"target": "Ctl", "type": "Recorder", "handler": "Add", "arg": 3}])"),
                                                                    WorldPaths(world()));
  ASSERT_EQ(err, "");
  slider->SetValue(0.75f);
  slider->SetValue(0.5f);
  EXPECT_THAT(sink.got, ElementsAre(0.75f, 0.5f));
  EXPECT_EQ(ctl.GetComponent<Recorder>()->count, 6);
  // A missing argument of another kind is still an error.
  const std::string bad = FieldTraits<ValueHandlerList<float>>::Set(
      slider->onValueChanged, nlohmann::json::parse(R"([{"target": "Ctl", "type": "Recorder", "handler": "Add"}])"),
      WorldPaths(world()));
  EXPECT_THAT(bad, ::testing::HasSubstr("argument of Add"));
  slider->SetValue(0.25f);
  EXPECT_THAT(sink.got, ElementsAre(0.75f, 0.5f, 0.25f));  // the failed set changed nothing
}

class InputFieldTest : public UiTest {
 protected:
  // The field covers x 490..790, y 340..380, so (640, 360) hits it, while Other is centred at
  // (640, 160). The two texts lie over the field but are not raycast targets by default, so the
  // press reaches the field.
  void SetUp() override {
    UiTest::SetUp();
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& go = MakeRect(canvas, "Name", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 40}});
    go.AddComponent<Image>();
    placeholder = &MakeRect(go, "Placeholder", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    placeholder->AddComponent<Text>().SetText("ENTER NAME");
    GameObject& label = MakeRect(go, "Text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    field = &go.AddComponent<InputField>();
    field->placeholder = placeholder;
    field->textComponent = &label.AddComponent<Text>();
    field->characterLimit = 5;
    field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    MakeButton(canvas, "Other", {0, -200});
  }
  void Click(glm::vec2 at) {
    events().PointerDown(1, at);
    events().PointerUp(1, at);
  }
  // Both objects belong to the world; these pointers just refer to them.
  InputField* field = nullptr;
  GameObject* placeholder = nullptr;
  std::vector<std::string> ended, changes;
};

// Text is sent to InputFieldFocus, not to a field, so the first "ab" is dropped while nothing has
// focus. Each later call changes the text once and gives one callback with the full text.
TEST_F(InputFieldTest, TypingGoesOnlyToTheFocusedField) {
  InputFieldFocus::TextInput("ab");  // nothing focused yet
  EXPECT_EQ(field->text, "");
  Click({640, 360});
  EXPECT_TRUE(field->isFocused());
  InputFieldFocus::TextInput("ab");
  InputFieldFocus::TextInput("c");
  EXPECT_EQ(field->text, "abc");
  EXPECT_EQ(field->textComponent->text(), "abc");
  EXPECT_FALSE(placeholder->activeSelf());
  EXPECT_THAT(changes, ElementsAre("ab", "abc"));
}

// After four characters there is room for one more, so "ou" is cut to "o" rather than refused
// whole. The "x" then changes nothing and gives no callback. The second Backspace removes both
// bytes of "ť", leaving valid UTF-8.
TEST_F(InputFieldTest, LimitCountsCharactersNotBytes) {
  Click({640, 360});
  InputFieldFocus::TextInput("Žluť");  // 4 characters, 6 bytes
  InputFieldFocus::TextInput("ou");
  EXPECT_EQ(field->text, "Žluťo");
  InputFieldFocus::TextInput("x");
  EXPECT_EQ(field->text, "Žluťo");
  InputFieldFocus::Backspace();
  InputFieldFocus::Backspace();
  EXPECT_EQ(field->text, "Žlu");
  EXPECT_THAT(changes, ElementsAre("Žluť", "Žluťo", "Žluť", "Žlu"));
}

// The placeholder follows the text, not the focus: it is back after Backspace although the edit
// goes on. Backspace on an empty field gives no callback, so changes ends with one "".
TEST_F(InputFieldTest, PlaceholderShowsWhileEmpty) {
  EXPECT_TRUE(placeholder->activeSelf());
  Click({640, 360});
  InputFieldFocus::TextInput("a");
  EXPECT_FALSE(placeholder->activeSelf());
  InputFieldFocus::Backspace();
  EXPECT_TRUE(placeholder->activeSelf());
  InputFieldFocus::Backspace();  // nothing left to remove
  EXPECT_THAT(changes, ElementsAre("a", ""));
}

// Focusing again keeps the old text, so "!" is appended and the second edit ends with "ok!". The
// "?" arrives after the focus is gone and is dropped. Enter without focus and a click on empty
// screen must not add to ended.
TEST_F(InputFieldTest, EnterOrAPressElsewhereEndsTheEditOnce) {
  Click({640, 360});
  InputFieldFocus::TextInput("ok");
  InputFieldFocus::Enter();
  EXPECT_FALSE(field->isFocused());
  InputFieldFocus::Enter();  // no focus: nothing
  Click({640, 360});
  InputFieldFocus::TextInput("!");
  Click({640, 160});  // on the other button: ends the edit, and the button still gets its click
  InputFieldFocus::TextInput("?");
  Click({20, 20});  // empty screen: nothing focused, nothing ends
  EXPECT_THAT(ended, ElementsAre("ok", "ok!"));
  EXPECT_EQ(field->text, "ok!");
  EXPECT_THAT(clicks, ElementsAre("Other"));
}

// A press ends the edit when it lands elsewhere; here both points are inside the field, so
// onEndEdit must stay silent.
TEST_F(InputFieldTest, ClickingTheFocusedFieldKeepsTheEdit) {
  Click({640, 360});
  Click({650, 360});
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(ended.empty());
}

}  // namespace
}  // namespace dm::test
