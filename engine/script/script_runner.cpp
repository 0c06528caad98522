/*
 * Loads a test script into split lines and plays it back from the engine's frame loop. LoadText
 * rejects a line whose command is unknown, and BeginFrame relies on that when it looks the command
 * up again and calls it directly. Commands are callables stored by verb: the constructor adds the
 * built-in ones, and others must be added before the script that uses them is loaded. Each command
 * gets its ScriptLine and answers with a ScriptResult, which tells BeginFrame to go on, wait or
 * fail.
 */
#include "engine/script/script_runner.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/data/scene_file.h"
#include "engine/files/files.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"

namespace dm {

namespace {

// Lets argument and field parsing turn a path into an object. It holds no state and asks for the
// current world at each call, so a temporary is enough.
struct WorldResolver : RefResolver {
  GameObject* Resolve(const std::string& path) const override { return World::Current().FindByPath(path); }
};

// Appends to words and quoted in step, so one index serves both. The only failure is a quote left
// open.
bool SplitWords(const std::string& text, ScriptLine& line, std::string& error) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // A # starts a comment only where a word would begin: a#b stays one word, and a # inside
    // quotes is plain text.
    if (i >= text.size() || text[i] == '#') break;
    if (text[i] == '"') {
      std::string word;
      ++i;
      bool closed = false;
      while (i < text.size()) {
        if (text[i] == '\\' && i + 1 < text.size()) {
          word += text[i + 1];
          i += 2;
          continue;
        }
        if (text[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        word += text[i++];
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
      // Pushed even when empty, so "" is how a script writes an empty text.
      line.words.push_back(word);
      line.quoted.push_back(true);
    } else {
      // A bare word ends only at a space or tab. An array must therefore be written without
      // blanks, as [1,2]; with one after the comma it would become two words.
      size_t j = i;
      while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
      line.words.push_back(text.substr(i, j - i));
      line.quoted.push_back(false);
      i = j;
    }
  }
  return true;
}

std::string Show(const nlohmann::json& v) { return v.dump(); }

// Fills `why` only when the comparison itself cannot be made, which lets a caller tell that from a
// plain mismatch. The tolerance grows with the expected value: 1e-5 up to 1, and 0.02 for 2000.
// Two integers compare exactly. The strict < and > ignore the tolerance, so a value just under the
// expected one can satisfy both == and <.
bool Compare(const nlohmann::json& got, const std::string& op, const nlohmann::json& want, std::string& why) {
  if (got.is_number() && want.is_number()) {
    const double a = got.get<double>(), b = want.get<double>();
    // Fields are 32-bit floats: equal within their precision.
    const double tol = (got.is_number_float() || want.is_number_float()) ? 1e-5 * std::max(1.0, std::fabs(b)) : 0.0;
    if (op == "==") return std::fabs(a - b) <= tol;
    if (op == "!=") return std::fabs(a - b) > tol;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b + tol;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b - tol;
  } else {
    // Texts, booleans, null and whole arrays use JSON equality, so numbers inside an array are
    // compared exactly, without the tolerance.
    if (op == "==") return got == want;
    if (op == "!=") return got != want;
    why = "only == and != compare " + std::string(got.type_name()) + " values";
    return false;
  }
  why = "unknown comparison \"" + op + "\"";
  return false;
}

}  // namespace

// Parsing runs with exceptions off and marks bad input as discarded. So 12 becomes a number and
// true a boolean, while a quoted "12" stays a text.
nlohmann::json ParseScriptValue(const std::string& word, bool quoted) {
  if (quoted) return word;
  nlohmann::json v = nlohmann::json::parse(word, nullptr, false);
  if (v.is_discarded()) return word;  // a bare word is a text
  return v;
}

// Splits at the first dot, then takes an optional index off the end: Foo.bar[2] gives type Foo,
// field bar and index 2. Without brackets the index stays -1. The index is not checked against the
// field's size here, and after an error `out` may be partly filled.
std::string ResolveFieldRef(const std::string& text, FieldRef& out) {
  out = FieldRef{};
  const size_t dot = text.find('.');
  if (dot == std::string::npos) return "\"" + text + "\" is not TYPE.FIELD";
  std::string fieldName = text.substr(dot + 1);
  const size_t bracket = fieldName.find('[');
  if (bracket != std::string::npos) {
    if (fieldName.back() != ']') return "\"" + text + "\": expected [INDEX]";
    const std::string index = fieldName.substr(bracket + 1, fieldName.size() - bracket - 2);
    char* end = nullptr;
    const long n = std::strtol(index.c_str(), &end, 10);
    // The empty case needs its own test, because strtol on an empty text returns 0 and stops at
    // the terminator, just like a clean parse.
    if (index.empty() || *end != '\0' || n < 0) return "\"" + text + "\": bad index \"" + index + "\"";
    out.index = static_cast<int>(n);
    fieldName = fieldName.substr(0, bracket);
  }
  const std::string typeName = text.substr(0, dot);
  out.type = TypeRegistry::Instance().Find(typeName);
  if (!out.type) return "unknown type \"" + typeName + "\"";
  out.field = out.type->Field(fieldName);
  if (!out.field) return "type " + typeName + " has no field \"" + fieldName + "\"";
  // A static field leaves the instance null; any other needs a live component to read from or
  // write to.
  if (!out.field->isStatic) {
    out.instance = World::Current().FindFirst(typeName);
    if (!out.instance) return "no active " + typeName + " in the scene";
  }
  return {};
}

// An object named by a reference field (TYPE.FIELD[INDEX]) or, when the word
// holds a '/', by its path from the scene root.
static std::string ResolveObjectWord(const std::string& word, GameObject*& out) {
  out = nullptr;
  if (word.find('/') != std::string::npos) {
    out = World::Current().FindByPath(word);
    return out ? std::string{} : "no object at \"" + word + "\"";
  }
  FieldRef ref;
  const std::string err = ResolveFieldRef(word, ref);
  if (!err.empty()) return err;
  if (!ref.field->objectAt) return word + " is not an object reference";
  // A reference without an index carries -1, which is raised to 0. The result may be null without
  // an error, so callers check the object as well as the message.
  out = ref.field->objectAt(ref.instance, std::max(ref.index, 0));
  return {};
}

// Each command checks its word count before indexing into the words. For the two-word "expect"
// verbs the arguments start at words[2].
ScriptRunner::ScriptRunner() {
  AddCommand("wait", [](const ScriptLine& l) {
    if (l.words.size() != 2) return ScriptResult::Fail("usage: wait SECONDS");
    ScriptResult r;
    r.waitRealSeconds = std::atof(l.words[1].c_str());
    return r;
  });
  AddCommand("frames", [](const ScriptLine& l) {
    if (l.words.size() != 2) return ScriptResult::Fail("usage: frames N");
    ScriptResult r;
    r.waitFrames = std::atoi(l.words[1].c_str());
    return r;
  });
  AddCommand("call", [](const ScriptLine& l) {
    if (l.words.size() < 2 || l.words.size() > 3) return ScriptResult::Fail("usage: call TYPE.METHOD [ARG]");
    const std::string& ref = l.words[1];
    const size_t dot = ref.find('.');
    if (dot == std::string::npos) return ScriptResult::Fail("\"" + ref + "\" is not TYPE.METHOD");
    const std::string typeName = ref.substr(0, dot), method = ref.substr(dot + 1);
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type) return ScriptResult::Fail("unknown type \"" + typeName + "\"");
    const HandlerInfo* h = type->Handler(method);
    if (!h) return ScriptResult::Fail("type " + typeName + " has no handler \"" + method + "\"");
    Component* target = nullptr;
    if (!h->isStatic) {
      target = World::Current().FindFirst(typeName);
      if (!target) return ScriptResult::Fail("expected an active " + typeName + ", got none");
    }
    HandlerArg arg;
    std::string argText = l.words.size() == 3 ? l.words[2] : "";
    // SplitWords took the quotes off; they go back on so that the argument text still shows it was
    // written as a quoted text.
    if (l.words.size() == 3 && l.quoted[2]) argText = "\"" + argText + "\"";
    const std::string err = ParseArgText(h->arg, argText, WorldResolver{}, arg);
    if (!err.empty()) return ScriptResult::Fail(method + ": " + err);
    InvokeHandler(*h, target, arg);
    return ScriptResult{};
  });
  AddCommand("set", [](const ScriptLine& l) {
    if (l.words.size() != 3) return ScriptResult::Fail("usage: set TYPE.FIELD VALUE");
    FieldRef ref;
    std::string err = ResolveFieldRef(l.words[1], ref);
    if (!err.empty()) return ScriptResult::Fail(err);
    if (ref.index >= 0) return ScriptResult::Fail("set takes a whole field, not an element");
    err = ref.field->set(ref.instance, ParseScriptValue(l.words[2], l.quoted[2]), WorldResolver{});
    if (!err.empty()) return ScriptResult::Fail(l.words[1] + ": " + err);
    return ScriptResult{};
  });
  AddCommand("expect scene", [](const ScriptLine& l) {
    if (l.words.size() != 3) return ScriptResult::Fail("usage: expect scene NAME");
    const std::string& got = SceneManager::ActiveSceneName();
    if (got != l.words[2]) return ScriptResult::Fail("expected scene " + l.words[2] + ", got " + got);
    return ScriptResult{};
  });
  AddCommand("expect pref", [](const ScriptLine& l) {
    if (l.words.size() != 4) return ScriptResult::Fail("usage: expect pref KEY VALUE");
    const PrefStore& p = PrefStore::Global();
    PrefKind kind;
    if (!p.KindOf(l.words[2], kind))
      return ScriptResult::Fail("expected pref " + l.words[2] + " = " + l.words[3] + ", got no value");
    const std::string got = PrefValueText(p.values().at(l.words[2]));
    bool same = got == l.words[3];
    // Texts must match exactly, while other kinds get a second chance as numbers, so a stored 1
    // satisfies an expected 1.0. Compare runs only if the expected word is a number.
    if (!same && kind != PrefKind::Text) {
      nlohmann::json want = ParseScriptValue(l.words[3], l.quoted[3]);
      std::string why;
      same = want.is_number() && Compare(nlohmann::json::parse(got), "==", want, why);
    }
    if (!same)
      return ScriptResult::Fail("expected pref " + l.words[2] + " = " + l.words[3] + ", got " + got + " (" +
                                PrefKindName(kind) + ")");
    return ScriptResult{};
  });
  AddCommand("expect field", [](const ScriptLine& l) {
    if (l.words.size() != 5) return ScriptResult::Fail("usage: expect field TYPE.FIELD[INDEX] OP VALUE");
    FieldRef ref;
    const std::string err = ResolveFieldRef(l.words[2], ref);
    if (!err.empty()) return ScriptResult::Fail(err);
    nlohmann::json got = ref.field->get(ref.instance);
    // The index is checked here because ResolveFieldRef does not know the size: index 3 of a
    // three-element array fails with the whole array in the message.
    if (ref.index >= 0) {
      if (!got.is_array() || static_cast<size_t>(ref.index) >= got.size())
        return ScriptResult::Fail("expected " + l.words[2] + " to exist, got " + Show(got));
      got = got[static_cast<size_t>(ref.index)];
    }
    const nlohmann::json want = ParseScriptValue(l.words[4], l.quoted[4]);
    std::string why;
    if (!Compare(got, l.words[3], want, why)) {
      if (!why.empty()) return ScriptResult::Fail(why);
      return ScriptResult::Fail("expected " + l.words[2] + " " + l.words[3] + " " + Show(want) + ", got " + Show(got));
    }
    return ScriptResult{};
  });
  AddCommand("expect active", [](const ScriptLine& l) {
    if (l.words.size() != 4 || (l.words[3] != "true" && l.words[3] != "false"))
      return ScriptResult::Fail("usage: expect active TYPE.FIELD[INDEX]|PATH true|false");
    GameObject* go = nullptr;
    const std::string err = ResolveObjectWord(l.words[2], go);
    if (!err.empty()) return ScriptResult::Fail(err);
    if (!go) return ScriptResult::Fail("expected " + l.words[2] + " to name an object, got none");
    const bool want = l.words[3] == "true";
    if (go->activeInHierarchy() != want)
      return ScriptResult::Fail("expected " + l.words[2] + " active " + l.words[3] + ", got " +
                                (go->activeInHierarchy() ? "true" : "false"));
    return ScriptResult{};
  });
  AddCommand("expect text", [](const ScriptLine& l) {
    if (l.words.size() != 4) return ScriptResult::Fail("usage: expect text TYPE.FIELD[INDEX]|PATH \"TEXT\"");
    GameObject* go = nullptr;
    const std::string err = ResolveObjectWord(l.words[2], go);
    if (!err.empty()) return ScriptResult::Fail(err);
    Text* text = go ? go->GetComponent<Text>() : nullptr;
    if (!text) return ScriptResult::Fail("expected " + l.words[2] + " to be a text label, got none");
    if (text->text() != l.words[3])
      return ScriptResult::Fail("expected " + l.words[2] + " \"" + l.words[3] + "\", got \"" + text->text() + "\"");
    return ScriptResult{};
  });
}

// Adding a verb that is already present replaces its command.
void ScriptRunner::AddCommand(const std::string& verb, Command command) { commands_[verb] = std::move(command); }

// Tries the first two words before the first alone, so "expect field" finds its own entry. The
// pointer refers into the map and stays valid while other verbs are added.
const ScriptRunner::Command* ScriptRunner::Find(const ScriptLine& line) const {
  if (line.words.empty()) return nullptr;
  if (line.words.size() >= 2) {
    auto two = commands_.find(line.words[0] + " " + line.words[1]);
    if (two != commands_.end()) return &two->second;
  }
  auto one = commands_.find(line.words[0]);
  return one == commands_.end() ? nullptr : &one->second;
}

bool ScriptRunner::Load(const std::string& path, std::string& error) {
  std::string text;
  if (!Files::ReadText(path, text, error)) return false;
  return LoadText(text, path, error);
}

// Replaces the loaded script and starts from its first line. Numbers count blank and comment lines
// too, so messages match the file. It stops at the first bad line, with the lines before it
// already stored.
bool ScriptRunner::LoadText(const std::string& text, const std::string& name, std::string& error) {
  name_ = name;
  lines_.clear();
  next_ = 0;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // getline leaves the carriage return of a CRLF file, which would otherwise become part of the
    // last word.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    ScriptLine line;
    line.number = number;
    line.text = raw;
    std::string why;
    if (!SplitWords(raw, line, why)) {
      error = "script:" + std::to_string(number) + ": " + why;
      return false;
    }
    if (line.words.empty()) continue;
    if (!Find(line)) {
      error = "script:" + std::to_string(number) + ": unknown command \"" + line.words[0] +
              (line.words[0] == "expect" && line.words.size() > 1 ? " " + line.words[1] : "") + "\"";
      return false;
    }
    lines_.push_back(std::move(line));
  }
  return true;
}

// Runs lines until one waits or fails, so several commands can act within one frame. A pending
// frame wait is counted down before the clock is looked at.
void ScriptRunner::BeginFrame() {
  if (failed_) return;
  if (framesLeft_ > 0) {
    --framesLeft_;
    return;
  }
  if (Time::RealtimeSinceStartup() + 1e-9 < waitUntil_) return;
  while (next_ < lines_.size()) {
    // next_ moves on before the command runs, so a wait resumes at the following line. It also
    // means finished() is already true while the last line's wait is pending. The reference points
    // into lines_, so a command must not load another script into this runner.
    const ScriptLine& line = lines_[next_++];
    const ScriptResult r = (*Find(line))(line);
    if (!r.ok) {
      std::fprintf(stderr, "script:%d: %s\n", line.number, r.message.c_str());
      Trace::Emit("script", {{"line", line.number}, {"failed", r.message}});
      // Makes later frames return at once, so the success exit at the end cannot follow a failure.
      failed_ = true;
      Engine::Current().RequestQuit(1);
      return;
    }
    // "frames 3" run in frame 10 leaves 2, frames 11 and 12 use those up, and the script resumes
    // in frame 13. A result that sets both waits only gets the frame wait.
    if (r.waitFrames > 0) {
      framesLeft_ = r.waitFrames - 1;  // this frame counts as the first
      return;
    }
    if (r.waitRealSeconds > 0.0) {
      waitUntil_ = Time::RealtimeSinceStartup() + r.waitRealSeconds;
      return;
    }
  }
  // Reached only when no line is left and no wait is pending, so a final wait delays the exit. An
  // empty script quits in its first frame.
  Engine::Current().RequestQuit(0);
}

}  // namespace dm
