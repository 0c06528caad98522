/*
 * Gives scripts and the command line a view of the save file as JSON. Both entry points read the
 * file afresh and turn a SaveFileError into a failure result or exit code.
 */
#include "game/game_scripts.h"

#include <cstdio>

#include "engine/script/script_runner.h"
#include "game/game_state/save_file.h"

namespace dm::game {

void AddGameScriptCommands(ScriptRunner& runner) {
  runner.AddCommand("expect save", [](const ScriptLine& l) {
    // The command's own two words count, so MEMBER is word 2 and VALUE is word 3.
    if (l.words.size() != 4) return ScriptResult::Fail("usage: expect save MEMBER VALUE");
    nlohmann::ordered_json record;
    try {
      record = SaveFile::ToJson(SaveFile::Read());
    } catch (const SaveFileError& e) {
      return ScriptResult::Fail(std::string("expected a readable save file, got: ") + e.what());
    }
    if (!record.contains(l.words[2])) return ScriptResult::Fail("the save record has no member \"" + l.words[2] + "\"");
    // Going through text converts the ordered record to plain json, the type of the wanted value,
    // where member order does not affect equality.
    const nlohmann::json got = nlohmann::json::parse(record[l.words[2]].dump());
    const nlohmann::json want = ParseScriptValue(l.words[3], l.quoted[3]);
    if (got != want)
      return ScriptResult::Fail("expected save " + l.words[2] + " " + want.dump() + ", got " + got.dump());
    return ScriptResult{};
  });
}

int DumpSave() {
  try {
    std::printf("%s\n", SaveFile::ToJson(SaveFile::Read()).dump().c_str());
    return 0;
  } catch (const SaveFileError& e) {
    // Errors go to stderr, so stdout carries nothing but the JSON.
    std::fprintf(stderr, "dunmoravel: %s\n", e.what());
    return 1;
  }
}

}  // namespace dm::game
