// Stand-in of the watcher of browsed folders until fresh previews are built: made, paused,
// resumed and stopped by the browse controller (journalled); it watches no folder yet (the
// controller's own folder watch keeps the grid current meanwhile).
#pragma once

#include <QString>

#include <functional>

#include "CBaseCore.h"

class BRController;
class QVQtPath;

class BRPreviewWatcher : public CBaseCore {
 public:
  // delay: the single-shot interval (ms) after a burst of changes; callback: run after it.
  BRPreviewWatcher(BRController* controller, int delay, std::function<void()> callback);
  int delay() const { return fDelay; }
  void pause() { fPaused = true; }
  void resume() { fPaused = false; }
  bool isPaused() const { return fPaused; }
  int watchPath(const QVQtPath&) { return 0; }
  // Journalled as stopped.
  int unwatchPaths();
  int unwatchPath(const QString&) { return 0; }

 protected:
  ~BRPreviewWatcher() override = default;

 private:
  int fDelay = 0;
  std::function<void()> fCallback;
  bool fPaused = true;
};
