// The recent photos' paths, read through the catalogue the program keeps in the user's home.
#include "RecentPhotos.h"

#include <QFileInfo>

#include <cstdio>

#include "HMMainWindow.h"
#include "HMSettings.h"
#include "QVExploreService.h"
#include "QVQtPath.h"
#include "ZelkHomeCatalogue.h"

int PrintRecentPhotos() {
  const QVQtPath location = HMMainWindow::exploreDatastoreLocation();
  if (!QFileInfo(location.path()).isDir()) return 0;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  // A catalogue the program has still to bring up to date is left as it is.
  if (!zelktools::OpenHomeCatalogue()) {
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
