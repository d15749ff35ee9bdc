#pragma once
// How long work tells how far it has come: the windows' progress bars and the terminal's
// bar show the same numbers.

#include <cstdint>
#include <functional>

namespace kovu3 {

// Units done and expected (bytes of raw files, or steps); `done` never passes `expected`
// at the end of the work.
using ProgressCallback = std::function<void(uint64_t done, uint64_t expected)>;

}  // namespace kovu3
