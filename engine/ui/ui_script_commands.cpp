/*
 * Adds script commands that press UI objects through the same event system real input uses. Each
 * command resolves its PATH to an object, takes the centre of that object's screen rectangle and
 * sends pointer events there under an id of its own. Only the point is passed on, so something
 * lying over the centre can take the press instead.
 */
#include "engine/ui/ui_script_commands.h"

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace dm {

namespace {

// The object a PATH word names: an object path first, else a field reference.
GameObject* FindTarget(const std::string& path) {
  if (!World::HasCurrent()) return nullptr;
  if (GameObject* go = World::Current().FindByPath(path)) return go;
  // A field reference needs a dot, so a plain name that matched no object stops here.
  if (path.find('.') == std::string::npos) return nullptr;
  FieldRef ref;
  if (!ResolveFieldRef(path, ref).empty() || !ref.field->objectAt) return nullptr;
  // A negative index is read as element 0.
  return ref.field->objectAt(ref.instance, std::max(ref.index, 0));
}

// The screen point at the centre of the object named by `path`, or the failure.
ScriptResult Locate(const std::string& path, glm::vec2& at) {
  GameObject* go = FindTarget(path);
  if (!go || go->IsDestroyed()) return ScriptResult::Fail("expected an object at " + path + ", got none");
  const RectTransform* rt = go->GetComponent<RectTransform>();
  if (!rt) return ScriptResult::Fail("expected a UI object (with a RectTransform) at " + path + ", got " + go->Path());
  const UiPlacement placed = PlaceRect(*rt);
  // An object outside any canvas has no screen position to press.
  if (!placed.canvas) return ScriptResult::Fail("expected " + path + " under a canvas, got none");
  at = placed.screenRect.center();
  return ScriptResult{};
}

}  // namespace

void AddUiScriptCommands(ScriptRunner& runner) {
  runner.AddCommand("click", [](const ScriptLine& l) {
    if (l.words.size() != 2) return ScriptResult::Fail("usage: click PATH");
    glm::vec2 at;
    ScriptResult r = Locate(l.words[1], at);
    // Leaving before any pointer event means a failed line does not disturb the pointer's state.
    if (!r.ok) return r;
    EventSystem::Instance().PointerDown(kScriptPointerId, at);
    EventSystem::Instance().PointerUp(kScriptPointerId, at);
    return r;
  });
  // Splits the press in two, so other script lines can run while the pointer is held; "up" looks
  // its target up afresh and may name a different object from "down".
  runner.AddCommand("pointer", [](const ScriptLine& l) {
    if (l.words.size() != 3 || (l.words[1] != "down" && l.words[1] != "up"))
      return ScriptResult::Fail("usage: pointer down|up PATH");
    glm::vec2 at;
    ScriptResult r = Locate(l.words[2], at);
    if (!r.ok) return r;
    if (l.words[1] == "down")
      EventSystem::Instance().PointerDown(kScriptPointerId, at);
    else
      EventSystem::Instance().PointerUp(kScriptPointerId, at);
    return r;
  });
}

}  // namespace dm
