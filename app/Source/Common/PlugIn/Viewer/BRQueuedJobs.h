// A view's table of its photos' preview jobs, entered before a job is queued: its reservation
// and the job number that takes the reservation's place.
#pragma once

#include <QMap>

#include <cstdint>
#include <mutex>

#include "QVExploreKey.h"

// A job is entered in its table before it is queued, as queueing: a job that ends before the
// service hands back its number (a quick photo, an answer from the cache) removes its entry on a
// service thread, and an entry made after that would stand for a job that no longer runs and
// keep every later request of the photo from queueing one.
inline constexpr int64_t kBRJobQueueing = -1;

// The queued job's number in place of its key's queueing entry; false, and the entry gone, when
// the job was not queued (job 0) or has ended or been cancelled meanwhile.
inline bool BREnterQueuedJob(std::mutex& lock, QMap<QVExploreKey, int64_t>& table, const QVExploreKey& key,
                             int64_t job) {
  std::unique_lock<std::mutex> hold(lock);
  auto it = table.find(key);
  if (it == table.end() || it.value() != kBRJobQueueing) return false;
  if (job > 0) {
    it.value() = job;
    return true;
  }
  table.erase(it);
  return false;
}
