// Stand-in of the preset package installer until the presets are built: it keeps the packages it
// was asked to install, in order, and installs nothing (nothing is unpacked).
#pragma once

#include <QList>

#include "QVQtPath.h"

class HMPresetPkgMgr {
 public:
  static HMPresetPkgMgr* sharedInstance();
  // Records the packages (one entry per call); 0.
  int scheduleInstall(const QList<QVQtPath>& packages);
  QList<QList<QVQtPath>> scheduled;
};
