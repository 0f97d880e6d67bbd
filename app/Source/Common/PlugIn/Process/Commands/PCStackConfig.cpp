// The edit module's stack configuration runner.
#include "PCStackConfig.h"

#include <QApplication>
#include <QEvent>

#include "PCModalRun.h"
#include "QVCoreTypes.h"
#include "ZarvoMainWindow.h"
#include "ZarvoProgressMgr.h"

PCStackConfig::PCStackConfig() { setObjectName(QStringLiteral("PCStackConfig")); }

PCStackConfig::~PCStackConfig() { clearOps(); }

int PCStackConfig::apply() {
  if (opCount() == 0) return result();
  QCoreApplication::instance()->installEventFilter(this);
  ZarvoProgressMgr* manager = ZarvoProgressMgr::sharedInstance();
  fHandle = manager->beginProgress(ZarvoMainWindow::activeWindow(), 0);
  manager->setCancelVisible(false);
  manager->setTitle(opAt(0)->title());
  QVProgressRef progress = manager->copyCurrentProgress();
  setProgress(progress);
  if (progress) QVProgressRelease(progress);
  start(QThread::InheritPriority);
  manager->runProgress(fHandle);
  manager->endProgress(fHandle);
  PCModalRun::join(this, objectName());
  fHandle = 0;
  setProgress(nullptr);
  QCoreApplication::instance()->removeEventFilter(this);
  return result();
}

void PCStackConfig::run() {
  // The window ends however the operations end, so the main thread's modal loop returns.
  PCModalRun::EndProgressGuard guard(fHandle);
  try {
    applyOps();
  } catch (...) {
    // An operation that throws fails the run; the guard still ends the window.
    setResult(kQVResultGeneric);
  }
}

bool PCStackConfig::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
      PCModalRun::beep();
      event->accept();
      return true;
    default:
      return QThread::eventFilter(watched, event);
  }
}
