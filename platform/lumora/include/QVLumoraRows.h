/* Running a piece of work over row ranges on several threads, for the raw engine and the DNG
   library, which both render images in bands of rows. */
#ifndef QVLUMORA_QVLUMORAROWS_H
#define QVLUMORA_QVLUMORAROWS_H

#ifdef __cplusplus

#include <algorithm>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

// Calls work(first, end) for contiguous row ranges covering [0, rows), on up to threadCount
// threads (at least one, at most 64); the calling thread takes the first range. What a
// worker throws is rethrown here once all have finished.
template <class F>
void LumoraForEachRows(int32_t threadCount, int64_t rows, F&& work) {
  if (rows <= 0) return;
  const int64_t threads = std::clamp<int64_t>(threadCount, 1, std::min<int64_t>(64, rows));
  const int64_t step = (rows + threads - 1) / threads;
  std::vector<std::thread> workers;
  std::vector<std::exception_ptr> errors(static_cast<size_t>(threads));
  for (int64_t t = 1; t < threads; ++t) {
    const int64_t first = t * step, end = std::min(rows, first + step);
    if (first >= end) break;
    workers.emplace_back([&, t, first, end] {
      try {
        work(first, end);
      } catch (...) {
        errors[static_cast<size_t>(t)] = std::current_exception();
      }
    });
  }
  try {
    work(int64_t{0}, std::min(rows, step));
  } catch (...) {
    errors[0] = std::current_exception();
  }
  for (std::thread& worker : workers) worker.join();
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
}

#endif

#endif
