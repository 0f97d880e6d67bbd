// Moves the browse module's preview disk caches into a new base folder on a worker thread,
// while the application's progress window is shown without Cancel.
#pragma once

#include <QThread>

#include "QVQtPath.h"

class QWidget;
class ZarvoProgressMgr;

class HMImageCacheMoveCmd : public QThread {
  Q_OBJECT

 public:
  HMImageCacheMoveCmd(ZarvoProgressMgr* progress, const QVQtPath& target);

  // The move; sameThread runs it here without a progress window. 0, or the first failure:
  // the base folder that cannot be made (ELOOP for a link in its place), or a cache's move.
  int move(bool sameThread, QWidget* parent);

 protected:
  void run() override;

 private:
  ZarvoProgressMgr* fProgress;  // not owned
  QVQtPath fTarget;
  int fResult = 0;
  int fHandle = 0;
};
