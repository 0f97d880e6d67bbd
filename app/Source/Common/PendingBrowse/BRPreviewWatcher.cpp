// The browsed folders' watcher stand-in: its start and stop journalled.
#include "BRPreviewWatcher.h"

#include "QVStandInJournal.h"

BRPreviewWatcher::BRPreviewWatcher(BRController*, int delay, std::function<void()> callback)
    : fDelay(delay), fCallback(std::move(callback)) {
  QVStandInJournal::started(QStringLiteral("BRPreviewWatcher"), QStringLiteral("BRPreviewWatcher"));
}

int BRPreviewWatcher::unwatchPaths() {
  QVStandInJournal::stopped(QStringLiteral("BRPreviewWatcher"));
  return 0;
}
