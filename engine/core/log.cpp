/*
 * Sends each log entry to stderr, unless quiet, and to the trace when one is open; the level
 * prefix goes to stderr only.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <string>

#include "engine/core/trace.h"

namespace dm {

namespace {
bool gQuiet = false;

void Write(const char* level, std::string_view text) {
  // The explicit length is needed because a string_view need not end in a null.
  if (!gQuiet) std::fprintf(stderr, "%s%.*s\n", level, static_cast<int>(text.size()), text.data());
  if (Trace::IsOpen()) Trace::Emit("log", {{"text", std::string(text)}});
}
}  // namespace

void Log::Info(std::string_view text) { Write("", text); }
void Log::Warning(std::string_view text) { Write("warning: ", text); }
void Log::Error(std::string_view text) { Write("error: ", text); }
void Log::SetQuiet(bool quiet) { gQuiet = quiet; }

}  // namespace dm
