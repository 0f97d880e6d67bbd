// The benchmarks' way into a catalogue that `qvcatalog gen` made: the catalogue service started on
// that datastore as the program starts it, or a line saying why not.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdio>

#include "QVExploreParams.h"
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

}  // namespace benchcommon
