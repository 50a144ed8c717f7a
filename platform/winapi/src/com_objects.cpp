/*
 * Keeps one atomic count, raised by ComObject's constructor and lowered by its destructor.
 */
#include <atomic>

#include "winapi/unknown.h"

namespace {
std::atomic<long> alive{0};
}

long ComObjectsAlive() { return alive.load(); }

namespace winapi_detail {
void CountComObject(long delta) { alive += delta; }
}  // namespace winapi_detail
