#include "platform/AllocatorSettings.h"

#include <malloc.h>

namespace lk {

namespace {

// Free memory at the top of a heap up to this much stays in the process. A run's working set per
// worker is far below it; the memory goes back when the process ends.
constexpr int kTrimThreshold = 256 << 20;
// How much more than asked a heap grows by, so that a worker's heap grows a few times per run
// instead of once every few glyphs. Untouched, the extra costs address space, not memory.
constexpr int kTopPad = 32 << 20;

} // namespace

void keepFreedHeapForReuse()
{
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_TOP_PAD, kTopPad);
}

} // namespace lk
