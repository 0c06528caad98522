#pragma once
// The trace: JSON lines, one per event, each with "t" (real seconds since
// start, on the engine clock, virtual in headless runs) and "ev" (the kind).
// Tests and testers read it; it is off unless a file is opened.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace dm {

class Trace {
 public:
  static bool Open(const std::string& path, std::string& error);
  static void Close();
  static bool IsOpen();
  // `fields` must be a JSON object; "t" and "ev" are added in front.
  static void Emit(std::string_view ev, const nlohmann::json& fields = nlohmann::json::object());
};

}  // namespace dm
