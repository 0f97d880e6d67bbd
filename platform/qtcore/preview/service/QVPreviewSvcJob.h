// One queued or running render of the preview service and the requests joined to it: every
// request for the same (key, kinds, size, settings uuid and records, display profile) shares one
// render.
#pragma once

#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVPreviewSvcParams.h"
#include "QVProgress.h"

struct QVPreviewSvcRequest {
  int64_t number = 0;
  int32_t clientID = -1;
  int32_t priority = 0;
  QVRef<QVPreviewSvcParams> params;
  bool cancelled = false;
  // The result of the request's first failing required compute step (0: none failed): the
  // request hears it as its error, and nothing of the job after it.
  int32_t stepResult = 0;
};

struct QVPreviewSvcJob {
  QVPreviewSvcJob() : progress(QVProgressCreate()) {}
  ~QVPreviewSvcJob() { QVProgressRelease(progress); }
  QVPreviewSvcJob(const QVPreviewSvcJob&) = delete;
  QVPreviewSvcJob& operator=(const QVPreviewSvcJob&) = delete;

  // What makes two requests the same render.
  bool sameRender(const QVPreviewSvcParams& p) const {
    return p.fKey == key && p.fKinds == kinds && p.fSize == size && p.fSettingsUuid == settingsUuid &&
           p.fDisplayProfile == displayProfile && p.fStateMachine == mode && p.largeRoad() == road &&
           p.fitsWhenRawFails() == fitsWhenRawFails && bool(p.fFlags & QVPreviewSvcParams::kFlagNotKept) == notKept &&
           p.photoSettings() == photoSettings;
  }
  // The highest priority of the requests still wanted.
  int32_t topPriority() const {
    int32_t top = std::numeric_limits<int32_t>::min();
    for (const QVPreviewSvcRequest& r : requests)
      if (!r.cancelled && r.priority > top) top = r.priority;
    return top;
  }
  bool allCancelled() const {
    for (const QVPreviewSvcRequest& r : requests)
      if (!r.cancelled) return false;
    return true;
  }
  // The client whose share of the workers the job counts against: its first request's.
  int32_t ownerClient() const { return requests.empty() ? -1 : requests.front().clientID; }

  // Guarded by the service's job lock.
  uint64_t sequence = 0;
  int32_t priority = 0;
  int32_t rank = std::numeric_limits<int32_t>::max();  // place within equal priority (reorderJobsByKey)
  bool running = false;
  bool cancelled = false;
  bool announced = false;  // a state was announced: too late to join
  std::vector<QVPreviewSvcRequest> requests;

  // Set when queued, then never changed.
  QVExploreKey key;
  QVQtPath path;
  QSize size;
  int32_t kinds = 0;
  QString settingsUuid;
  // The settings records the request carries (a photo's output settings have no uuid of their
  // own: a request with other records is another render).
  QList<QVPreviewSvcParams::PhotoSetting> photoSettings;
  QString displayProfile;
  QString mode;
  // The large road (QVPreviewSvcParams::largeRoad; 0: the grid's preview) and its threads.
  int32_t road = 0;
  int32_t renderThreads = 0;
  // The raw proxy falls back to the fit road (QVPreviewSvcParams::fitsWhenRawFails).
  bool fitsWhenRawFails = false;
  // The picture is announced, not kept in the entry (QVPreviewSvcParams::kFlagNotKept).
  bool notKept = false;

  // How the worker came by the picture it announces (the worker's own, while it runs the job).
  bool fromDiskCache = false;
  bool settingsApplied = false;
  // The entry's generation when the run began, and whether the run found its picture refused
  // as out of date (the worker's own).
  uint64_t generation = 0;
  bool stale = false;

  // Cancels the render in the document framework's readers.
  QVProgressRef progress;
  // Held while the job's callbacks run, so a cancel waits for one already under way.
  std::mutex callbackLock;
  std::atomic<std::thread::id> callbackThread{};  // the thread inside them
};
