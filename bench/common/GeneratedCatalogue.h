// The benchmarks' way into a catalogue that `qvcatalog gen` made: the catalogue service started on
// that datastore as the program starts it, or a line saying why not; the first photos it lists.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdio>

#include "QVExploreParams.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"

namespace benchcommon {

// The shared catalogue service over DATASTORE, or nullptr after a line on stderr.
inline QVExploreService* OpenGeneratedCatalogue(const char* datastore) {
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation,
             QVariant::fromValue(QVQtPath(QString::fromLocal8Bit(datastore), true)));
  bool upgrade = false;
  QVExploreService* service = QVExploreService::sharedInstance();
  if (service->initialize(nullptr, &params, false, upgrade) != 0) {
    std::fprintf(stderr, "cannot open %s\n", datastore);
    return nullptr;
  }
  return service;
}

// The catalogue's first count photos (every photo has a rating of 0 or more), in its order: 0 or the
// search's code.
inline int FirstPhotos(QVExploreService* service, int count, QList<QVExploreKey>* keys) {
  auto* node = new QVExploreSearchNode();
  node->leftParams().setRating({0}, kSearchOpGreaterThanOrEqual);
  QVExploreResultView* view = nullptr;
  const int rc = service->searchAdvancedSync(node, nullptr, &view);
  if (rc == 0 && view)
    for (int i = 0; i < view->count() && keys->size() < count; ++i) keys->append(view->keyAt(i));
  if (view) view->Release();
  node->Release();
  return rc;
}

}  // namespace benchcommon
