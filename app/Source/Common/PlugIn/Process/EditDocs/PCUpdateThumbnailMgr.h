// Collects the filter bundles whose thumbnails an edit made stale and redraws them in one go once
// the edits have paused for half a second and no mouse button is held (main thread only).
#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>
#include <set>

class IPCThumbnailView;
class QVCoreStackBundle;

class PCUpdateThumbnailMgr : public QObject {
 public:
  // The pause after the last change, and the period of the checks.
  static constexpr int kIntervalMs = 500;

  // The process-wide instance, made on first use and never destroyed.
  static PCUpdateThumbnailMgr* sharedInstance();

  PCUpdateThumbnailMgr();
  ~PCUpdateThumbnailMgr() override;

  // The view that redraws (not owned; null: nothing is redrawn, the bundles wait).
  void setPCView(IPCThumbnailView* view) { fView = view; }
  // Adds the bundle (one reference while it waits), starts the checks, and pushes the redraw
  // back. A null bundle is ignored. 0.
  int scheduleUpdate(QVCoreStackBundle* bundle);
  // Lets go of every waiting bundle without a redraw and stops the checks.
  void clear();
  int pendingCount() const { return int(fPending.size()); }
  bool isChecking() const { return fTimer.isActive(); }

  // Tests: the mouse buttons held, in place of the application's.
  static void setMouseButtonsForTesting(std::function<bool()> held);

 private:
  void onLastCheckTimeout();

  QTimer fTimer;
  std::set<QVCoreStackBundle*> fPending;  // one reference each
  IPCThumbnailView* fView = nullptr;
  QDateTime fLastSchedule;
};
