// The main grid's part in holding the cataloguer back: it lets it go once the first screen of a
// new result holds its pictures (the adaptor's own time limit lets it go otherwise).
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include "BRGridController.h"
#include "BRGridControllerLatencyMonitor.h"
#include "BRModelAdaptor.h"

void BRGridController::watchFirstScreenForCataloger() {
  if (!mModelAdaptor || !mModelAdaptor->catalogerHeld()) return;
  if (thread() != QThread::currentThread()) {
    // A synchronous open fills the grid on its command's thread: the check runs on the grid's.
    QMetaObject::invokeMethod(this, "watchFirstScreenForCataloger", Qt::QueuedConnection);
    return;
  }
  if (!mCatalogerHoldPoll) {
    mCatalogerHoldPoll = new QTimer(this);
    mCatalogerHoldPoll->setInterval(50);
    connect(mCatalogerHoldPoll, &QTimer::timeout, this, [this] {
      bool done = !mModelAdaptor || !mModelAdaptor->catalogerHeld() || count() == 0;
      if (!done) done = BRGridControllerLatencyMonitor::firstScreen(*this, *mModelAdaptor).complete();
      if (!done) return;
      mCatalogerHoldPoll->stop();
      if (mModelAdaptor) mModelAdaptor->releaseCataloger();
    });
  }
  mCatalogerHoldPoll->start();
}
