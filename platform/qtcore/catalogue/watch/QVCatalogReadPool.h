// The cataloguer's metadata reads spread over workers of the core's thread pool: the caller
// waits until every file was read or the reads were cancelled.
#pragma once

#include <cstddef>
#include <functional>

namespace QVCatalogReadPool {

// Runs work(i) for every i below count on up to `threads` workers (at least one, at most 16);
// cancelled, asked before each file, stops the rest. True when every file was read.
bool run(size_t count, int threads, const std::function<void(size_t)>& work, const std::function<bool()>& cancelled);

}  // namespace QVCatalogReadPool
