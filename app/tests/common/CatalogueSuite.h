// A test suite with a catalogue of its own: the catalogue service started once in a temporary
// folder before the suite's first test and shut down after its last.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QVariant>

#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVQtPath.h"

namespace apptest {

class CatalogueSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sDir = new QTemporaryDir();
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation,
               QVariant::fromValue(QVQtPath(sDir->path() + "/ExploreService", true)));
    bool upgrade = false;
    sStarted = QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade) == 0;
    QVExploreService::sRunning = true;
  }
  static void TearDownTestSuite() {
    QVExploreService::shutdown();
    QVExploreService::sRunning = false;
    delete sDir;
    sDir = nullptr;
  }
  // The suite's folder (the catalogue lies in its "ExploreService") and whether the service started.
  static inline QTemporaryDir* sDir = nullptr;
  static inline bool sStarted = false;
};

}  // namespace apptest
