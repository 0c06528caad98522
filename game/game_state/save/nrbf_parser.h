#pragma once
// Reads a whole MS-NRBF stream record by record, without knowing what it
// holds. Accepts every record type of a serialized object graph (class,
// string, array, library, reference and null records); rejects method-call
// records and unknown codes. Reading stops at MessageEnd; bytes after it are
// ignored. After the stream is read every reference must name an object of
// the stream and every class a library of the stream.
//
// Hostile input is bounded: nested inline objects deeper than
// kMaxNestingDepth, element counts larger than the remaining bytes can hold,
// and more member slots than the data could fill are errors, not
// allocations.

#include <cstdint>
#include <span>

#include "game/game_state/save/nrbf_document.h"

namespace dm::game::nrbf {

inline constexpr int kMaxNestingDepth = 32;

// Throws NrbfError ("byte N: ...") on any malformed stream.
NrbfDocument ParseNrbf(std::span<const uint8_t> bytes);

}  // namespace dm::game::nrbf
