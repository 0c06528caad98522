// libFuzzer target for the save file reader. Any input must either be
// rejected with an error message or decode to a record that survives a
// round trip: encode, decode again, same record, and encoding that record
// gives the same bytes. Anything else aborts, which the fuzzer reports.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/game_state/save/save_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using dm::game::DecodeTruckGameData;
  using dm::game::EncodeTruckGameData;

  const dm::game::SaveDecodeResult first = DecodeTruckGameData({data, size});
  if (!first.ok) {
    if (first.error.empty()) {
      std::fprintf(stderr, "rejected without an error message\n");
      std::abort();
    }
    return 0;
  }
  const std::vector<uint8_t> encoded = EncodeTruckGameData(first.data);
  const dm::game::SaveDecodeResult second = DecodeTruckGameData(encoded);
  if (!second.ok) {
    std::fprintf(stderr, "own output rejected: %s\n", second.error.c_str());
    std::abort();
  }
  if (!(second.data == first.data)) {
    std::fprintf(stderr, "round trip changed the record\n");
    std::abort();
  }
  if (EncodeTruckGameData(second.data) != encoded) {
    std::fprintf(stderr, "encoding the same record twice gave different bytes\n");
    std::abort();
  }
  return 0;
}
