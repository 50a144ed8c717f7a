/*
 * Holds one atomic count, moved by signed deltas and read without locking.
 */
#include <atomic>

#include "shellapi/unknown.h"

namespace {
std::atomic<long> alive{0};
}

long ComObjectsAlive() { return alive.load(); }

namespace shellapi_detail {
void CountComObject(long delta) { alive += delta; }
}  // namespace shellapi_detail
