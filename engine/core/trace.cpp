/*
 * Writes events as JSON lines to one global file, stamping each with the engine's real clock. Open
 * replaces the current file, and Emit does nothing while none is open.
 */
#include "engine/core/trace.h"

#include <cstdio>

#include "engine/core/time.h"

namespace dm {

namespace {
std::FILE* gTrace = nullptr;
}

bool Trace::Open(const std::string& path, std::string& error) {
  // The old file is closed first, so a failed open leaves tracing off.
  Close();
  gTrace = std::fopen(path.c_str(), "w");
  if (!gTrace) {
    error = "cannot write the trace file \"" + path + "\"";
    return false;
  }
  return true;
}

void Trace::Close() {
  if (gTrace) std::fclose(gTrace);
  gTrace = nullptr;
}

bool Trace::IsOpen() { return gTrace != nullptr; }

void Trace::Emit(std::string_view ev, const nlohmann::json& fields) {
  if (!gTrace) return;
  // "t" and "ev" first, so that a line reads well in a terminal.
  std::string line = "{\"t\":";
  char t[32];
  std::snprintf(t, sizeof t, "%.4f", Time::RealtimeSinceStartup());
  line += t;
  line += ",\"ev\":";
  line += nlohmann::json(std::string(ev)).dump();
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      line += ",";
      line += nlohmann::json(it.key()).dump();
      line += ":";
      // Invalid UTF-8 in a value is replaced; the default handler would throw.
      line += it.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
  line += "}\n";
  std::fputs(line.c_str(), gTrace);
  // Flushing per event lets a reader follow the file live and keeps lines written before a crash.
  std::fflush(gTrace);
}

}  // namespace dm
