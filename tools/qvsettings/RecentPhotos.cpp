// The recent photos' paths, read through the catalogue the program keeps in the user's home.
#include "RecentPhotos.h"

#include <QFileInfo>

#include <cstdio>

#include "HMMainWindow.h"
#include "HMSettings.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVQtPath.h"

int PrintRecentPhotos() {
  const QVQtPath location = HMMainWindow::exploreDatastoreLocation();
  if (!QFileInfo(location.path()).isDir()) return 0;
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(location));
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  bool upgrade = false;
  // A catalogue the program has still to bring up to date is left as it is.
  if (catalogue->initialize(nullptr, &params, false, upgrade) != 0 || upgrade) {
    std::fprintf(stderr, "qvsettings: the catalogue at %s cannot be read\n", location.path().toUtf8().constData());
    QVExploreService::shutdown();
    return 1;
  }
  // Decoded once the catalogue is open: the stored keys name the catalogue they belong to.
  QList<QVExploreKey> keys;
  HMSettings::sharedInstance()->recentFiles2(keys);
  for (const QVExploreKey& key : keys) {
    QVQtPath path;
    if (catalogue->pathFromKey(key, &path) == 0 && !path.isEmpty()) std::printf("%s\n", path.path().toUtf8().constData());
  }
  std::fflush(stdout);
  QVExploreService::shutdown();
  return 0;
}
