// The catalogue tests' fixture: the catalogue service started on a datastore in a temporary
// folder of the test's own before each test, and shut down after it.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "QVExploreParams.h"
#include "QVExploreService.h"

class CatalogServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation,
               QVariant::fromValue(QVQtPath(dir.path() + "/ExploreService", true)));
    bool upgrade = false;
    ASSERT_EQ(service->initialize(nullptr, &params, false, upgrade), 0);
  }
  void TearDown() override {
    service->flushMessagesAndShutdownBus();
    QVExploreService::shutdown();
  }

  QTemporaryDir dir;
  QVExploreService* service = QVExploreService::sharedInstance();
};
