// The catalogue, settings and preview services started under a test's home (the catalogue in
// "ExploreService", the settings in "NDService") and shut down again, for the tests that need all three.
#pragma once

#include <gtest/gtest.h>

#include <QSize>
#include <QString>
#include <QVariant>

#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVPreviewSvc.h"
#include "QVQtPath.h"

namespace apptest {

// Pictures of at most previewSide a side, rendered by previewThreads threads of the preview service;
// with markRunning the catalogue is marked running as soon as it has started.
// The catalogue alone, in "ExploreService" under home.
inline void StartCatalogue(const QString& home) {
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(home + "/ExploreService", true)));
  bool upgrade = false;
  ASSERT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
}

inline void StartPhotoServices(const QString& home, int previewSide, int previewThreads, bool markRunning = false) {
  StartCatalogue(home);
  if (markRunning) QVExploreService::sRunning = true;
  QVRef<QVNDServiceParams> nd(new QVNDServiceParams());
  nd->fDatastoreLocation = QVQtPath(home + "/NDService");
  ASSERT_EQ(QVNDService::sharedInstance()->initialize(nd.get()), 0);
  ASSERT_EQ(QVPreviewSvc::initialize("Zelk Lumora", "sRGB"), 0);
  QVPreviewSvc* preview = QVPreviewSvc::sharedInstance();
  preview->fMaxPreviewSize = QSize(previewSide, previewSide);
  QVPreviewSvcClientConfig config;
  config.fThreads.insert(3, previewThreads);
  preview->setFSMConfig(config);
}

inline void StopPhotoServices() {
  QVPreviewSvc::shutdown();
  QVNDService::shutdown();
  QVExploreService::shutdown();
}

}  // namespace apptest
