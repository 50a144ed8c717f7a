// Work split over a few threads, for the stat calls of a big listing.
#pragma once

#include <cstddef>
#include <functional>

namespace shellns {

// Threads a listing's stat calls may use: up to four, no more than the CPUs
// this process may run on.
unsigned StatThreads();

// Runs work(i) for each i below count on up to `threads` threads, the
// calling one among them, and returns when every call is done. Each call
// may touch only what belongs to its index; none may call the shell.
void ShareOut(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work);

}  // namespace shellns
