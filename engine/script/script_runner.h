#pragma once
// Test scripts: plain text, one command a line, `#` starts a comment, in the
// game's own vocabulary (types, fields and handlers by their registered
// names). The runner acts at the start of each frame, like input, and runs
// lines until one waits:
//
//   wait S                      real seconds
//   frames N                    frames
//   call TYPE.METHOD [ARG]      a handler on the first active TYPE, or class-wide
//   set TYPE.FIELD VALUE        an instance field or a class-wide value
//   expect scene NAME
//   expect pref KEY VALUE
//   expect field TYPE.FIELD[INDEX] OP VALUE     OP: == != < <= > >=
//   expect active TYPE.FIELD[INDEX] true|false  an object reference is active
//   expect text TYPE.FIELD[INDEX] "TEXT"        a text label's text
//
// Other layers add commands (AddCommand). A failing line prints
// `script:LINE: expected ..., got ...` and quits with code 1; the end of the
// script quits with code 0.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"

namespace dm {

// One line split into words; a "quoted text" is one word without its quotes.
struct ScriptLine {
  int number = 0;
  std::string text;
  std::vector<std::string> words;
  std::vector<bool> quoted;  // per word
};

// What a command reports: done, or failed with the `expected ..., got ...` text.
struct ScriptResult {
  bool ok = true;
  std::string message;
  double waitRealSeconds = 0.0;
  int waitFrames = 0;
  static ScriptResult Fail(std::string m) { return {false, std::move(m), 0.0, 0}; }
};

// A TYPE.FIELD[INDEX] reference as scripts write it, found in the registry.
struct FieldRef {
  const TypeInfo* type = nullptr;
  const FieldInfo* field = nullptr;
  Component* instance = nullptr;  // null for class-wide values
  int index = -1;
};
// Empty on success, else the reason.
std::string ResolveFieldRef(const std::string& text, FieldRef& out);
// A script value word as JSON: numbers, true/false, null, [arrays], quoted or bare texts.
nlohmann::json ParseScriptValue(const std::string& word, bool quoted);

class ScriptRunner : public EngineSystem {
 public:
  using Command = std::function<ScriptResult(const ScriptLine&)>;

  ScriptRunner();
  // False with a message when the file cannot be read or a line is not a command.
  bool Load(const std::string& path, std::string& error);
  bool LoadText(const std::string& text, const std::string& name, std::string& error);
  // `verb` is the first word, or the first two for "expect ..." forms.
  void AddCommand(const std::string& verb, Command command);

  void BeginFrame() override;
  bool finished() const { return next_ >= lines_.size(); }
  bool failed() const { return failed_; }

 private:
  const Command* Find(const ScriptLine& line) const;
  std::string name_;
  std::vector<ScriptLine> lines_;
  size_t next_ = 0;
  double waitUntil_ = 0.0;
  int framesLeft_ = 0;
  bool failed_ = false;
  std::map<std::string, Command> commands_;
};

}  // namespace dm
