// The session's statistics: five counts that the browse, edit, import, export and publishing
// jobs add to, and the session's time, written to the log when the application quits.
#pragma once

#include <QElapsedTimer>
#include <QStringList>

#include <atomic>
#include <cstdint>

class HMSessionStats {
 public:
  // Counts may be added from any thread.
  void addPhotosSeenInBrowse(int32_t count) { fBrowse.fetch_add(count, std::memory_order_relaxed); }
  void addPhotosSeenInEdit(int32_t count) { fEdit.fetch_add(count, std::memory_order_relaxed); }
  void addPhotosImported(int32_t count) { fImported.fetch_add(count, std::memory_order_relaxed); }
  void addPhotosExported(int32_t count) { fExported.fetch_add(count, std::memory_order_relaxed); }
  void addPhotosPublished(int32_t count) { fPublished.fetch_add(count, std::memory_order_relaxed); }

  // Starts the session's clock (the window's initialisation); a second call restarts it.
  void start() { fClock.start(); }
  // Whole seconds since start, rounded toward zero; 0 before start.
  int sessionSeconds() const;

  // The lines save writes, each ending in a line feed: "Session Stats:", "Session time: %d
  // seconds", then the five counts.
  QStringList lines() const;
  // The same lines for a session of elapsedMs milliseconds.
  QStringList lines(qint64 elapsedMs) const;
  // Writes those lines to the application's log, one log line each.
  void save() const;

 private:
  std::atomic<int32_t> fBrowse{0};
  std::atomic<int32_t> fEdit{0};
  std::atomic<int32_t> fImported{0};
  std::atomic<int32_t> fExported{0};
  std::atomic<int32_t> fPublished{0};
  QElapsedTimer fClock;
};
