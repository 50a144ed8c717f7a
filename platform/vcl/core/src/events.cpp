/*
 * Hands out event identities from an atomic counter, starting at 1.
 */
#include "vcl/events.h"

#include <atomic>

std::uint64_t NextEventIdentity() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
