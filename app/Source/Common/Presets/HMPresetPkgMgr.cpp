// The preset package installer's stand-in: each request kept and logged, nothing installed.
#include "HMPresetPkgMgr.h"

#include <QStringList>

#include "QVLog.h"

HMPresetPkgMgr* HMPresetPkgMgr::sharedInstance() {
  static HMPresetPkgMgr instance;
  return &instance;
}

int HMPresetPkgMgr::scheduleInstall(const QList<QVQtPath>& packages) {
  QVLogUTF8("preset packages scheduled (stand-in, nothing installed): %d\n", static_cast<int>(packages.size()));
  scheduled.append(packages);
  return 0;
}
