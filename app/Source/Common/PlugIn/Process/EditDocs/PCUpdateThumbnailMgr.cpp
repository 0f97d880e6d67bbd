// The thumbnail update coalescer: a 500 ms check that redraws the waiting bundles once the
// edits have paused and the mouse is let go.
#include "PCUpdateThumbnailMgr.h"

#include <QGuiApplication>

#include <functional>

#include "IPCThumbnailView.h"
#include "QVCoreStackBundle.h"

namespace {

std::function<bool()>& ThumbnailMouseHeld() {
  static std::function<bool()> held;
  return held;
}

bool ThumbnailMouseButtonsHeld() {
  if (ThumbnailMouseHeld()) return ThumbnailMouseHeld()();
  return QGuiApplication::mouseButtons() != Qt::NoButton;
}

}  // namespace

PCUpdateThumbnailMgr* PCUpdateThumbnailMgr::sharedInstance() {
  static PCUpdateThumbnailMgr* instance = new PCUpdateThumbnailMgr();
  return instance;
}

void PCUpdateThumbnailMgr::setMouseButtonsForTesting(std::function<bool()> held) { ThumbnailMouseHeld() = std::move(held); }

PCUpdateThumbnailMgr::PCUpdateThumbnailMgr() {
  fTimer.setObjectName(QStringLiteral("mTimer"));
  fTimer.setSingleShot(false);
  connect(&fTimer, &QTimer::timeout, this, &PCUpdateThumbnailMgr::onLastCheckTimeout, Qt::DirectConnection);
}

PCUpdateThumbnailMgr::~PCUpdateThumbnailMgr() { clear(); }

int PCUpdateThumbnailMgr::scheduleUpdate(QVCoreStackBundle* bundle) {
  if (!bundle) return 0;
  if (fPending.insert(bundle).second) bundle->AddRef();
  if (!fTimer.isActive()) fTimer.start(kIntervalMs);
  fLastSchedule = QDateTime::currentDateTimeUtc();
  return 0;
}

void PCUpdateThumbnailMgr::clear() {
  // Emptied before the releases: a bundle's end never sees itself still waiting.
  std::set<QVCoreStackBundle*> pending;
  pending.swap(fPending);
  for (QVCoreStackBundle* bundle : pending) bundle->Release();
  fTimer.stop();
}

void PCUpdateThumbnailMgr::onLastCheckTimeout() {
  if (!fView || !fView->canDraw()) return;
  const QDateTime now = QDateTime::currentDateTimeUtc();
  if (fLastSchedule.msecsTo(now) < kIntervalMs) return;
  if (ThumbnailMouseButtonsHeld()) {
    // The redraw waits for a check at least a period after the last one that saw a button held.
    fLastSchedule = now;
    return;
  }
  for (QVCoreStackBundle* bundle : fPending) {
    fView->updateThumbnail(bundle);
    fView->updateMaskingOptionsThumbnail(bundle);
  }
  clear();
}
