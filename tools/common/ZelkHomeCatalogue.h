// The catalogue of the home (ZELK_HOME's when set), opened where and as the program's launch
// opens it, for the tools, benchmarks and test tools that read or fill it.
#pragma once

#include <QVariant>

#include "HMMainWindow.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVQtPath.h"

namespace zelktools {

// Starts the catalogue service on the home's catalogue (made when there is none); false when it
// does not start or the catalogue has still to be brought up to date by the program.
inline bool OpenHomeCatalogue() {
  const QVQtPath location = HMMainWindow::exploreDatastoreLocation();
  QVExploreService::setDatastoreLocation(location);
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(location));
  bool upgrade = false;
  return QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade) == 0 && !upgrade;
}

}  // namespace zelktools
