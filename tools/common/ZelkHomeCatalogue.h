// The catalogue of the home (ZELK_HOME's when set), opened where and as the program's launch
// opens it, for the tools, benchmarks and test tools that read or fill it.
#pragma once

#include <QVariant>

#include "HMMainWindow.h"
#include "QVExploreBaseItem.h"
#include "QVExploreKey.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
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

// The photo's key, catalogued now with its metadata read unless the catalogue holds it with its
// record, as opening it for editing does (a key from its path alone names no catalogued photo):
// 0, or the cataloguing's code.
inline int CataloguePhoto(const QVQtPath& path, QVExploreKey* outKey) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreBaseItem* held = nullptr;
  if (catalogue->keyFromPath(path, outKey) == 0) catalogue->readCopy(*outKey, QVExploreService::kReadMetadata, &held);
  auto* known = dynamic_cast<QVExplorePhoto*>(held);
  const bool catalogued = known && known->hasMetadata();
  if (held) held->Release();
  return catalogued ? 0 : catalogue->catalogFileSync(path, outKey);
}

}  // namespace zelktools
