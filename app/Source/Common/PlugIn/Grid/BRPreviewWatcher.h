// The browsed folders' watcher: keeps the previews of the folders the grid shows in step with the
// disk (a changed file's previews dropped at once and the file catalogued again, a removed one's
// previews gone), and runs its owner's callback once a burst of adds and removes has settled.
#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

#include "CBaseCore.h"
#include "QVExploreDSWatcher.h"
#include "QVQtPath.h"

class IBRController;
class QVExploreService;

class BRPreviewWatcher : public QObject, public CBaseCore, public IQVExploreDSWatcherObserver {
  Q_OBJECT

 public:
  // delay: the quiet time (ms) after the last burst of adds and removes; callback: run after it.
  BRPreviewWatcher(IBRController* controller, int delay, const std::function<void()>& callback);

  // Watches a folder's files (again, when already watched): 0, or the catalogue's error.
  int watchPath(const QVQtPath& folder);
  // Stops watching the folder of that GUID: 0 for a GUID not watched, else the watcher's result.
  int unwatchPath(const QString& guid);
  // Stops watching every folder: 0.
  int unwatchPaths();
  int pause();
  int resume();
  bool isPaused() const { return fPaused; }
  int delay() const { return fDelayTimer.interval(); }
  // Whether a settle time is running (a callback is still to come).
  bool isDelayRunning() const { return fDelayTimer.isActive(); }
  // Every path watched, in order (a path watched twice is there twice).
  QList<QVQtPath> watchedPaths() const;
  // The folder watched under that GUID (empty: none).
  QVQtPath pathForGuid(const QString& guid) const;

  void folderChanged(const QVQtPath& folder) override;
  // On the folder watcher's thread.
  void dataSourceChangedCallback(const QList<QVExploreDSWatcherResult>& results) override;

 signals:
  void folderChangedSignal();

 public slots:
  void folderChangedStartDelaySlot();

 protected:
  ~BRPreviewWatcher() override;

 private:
  int handleChanges(const QList<QVExploreDSWatcherResult>& results);
  // The catalogued photos of a settings sidecar changed by another program are marked as in
  // conflict with it (the browse view then asks which settings count).
  void markSidecarConflict(const QVQtPath& sidecar);

  IBRController* fController;
  std::function<void()> fCallback;
  QList<QVQtPath> fWatchedPaths;
  QHash<QString, QVQtPath> fPathsByGuid;
  mutable QMutex fLock;
  QTimer fDelayTimer;
  QVExploreService* fExploreSvc = nullptr;
  bool fPaused = true;
};
