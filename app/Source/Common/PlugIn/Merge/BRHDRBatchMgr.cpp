// The batch HDR stand-in: the HDR manager run once per folder.
#include "BRHDRBatchMgr.h"

#include <QDir>
#include <QFileInfo>

#include "BRHDRMgr.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtPath.h"
#include "QVStandInJournal.h"

int BRHDRBatchMgr::runHdrBatch(QWidget* parent) {
  QVStandInJournal::started(QStringLiteral("BRHDRBatchMgr"), QStringLiteral("BRHDRBatchMgr::runHdrBatch"));
  fResults.clear();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 1063;
  for (const QVExploreKey& folder : fFolders) {
    QVQtPath path;
    if (const int err = catalogue->pathFromKey(folder, &path)) {
      if (err != 1007) QVLogEvent(err, __FILE__, __LINE__);
      continue;
    }
    QList<QVQtPath> photos;
    const QFileInfoList files = QDir(path.path()).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files)
      if (QVExploreService::hasPhotoExtension(file.fileName())) photos << QVQtPath(file.absoluteFilePath());
    BRHDRDlgConfig config;
    config.showAlignment = true;
    config.showGhostReduction = true;
    // A batch asks nothing: each folder's merge takes the default look as it stands.
    config.askDefaultLook = false;
    BRHDRMgr manager(config);
    manager.setHost(fHost);
    if (const int err = manager.setKeysFromPaths(photos)) {
      if (err != 1007) QVLogEvent(err, __FILE__, __LINE__);
      continue;
    }
    // Each result stays in its folder; none is opened in a module.
    const int err = manager.run(parent, [](const QString&, const QVExploreKey&) {});
    if (err == 0 && manager.resultKey().isValid())
      fResults << manager.resultKey();
    else if (err != 0 && err != 1007)
      QVLogEvent(err, __FILE__, __LINE__);
  }
  QVStandInJournal::stopped(QStringLiteral("BRHDRBatchMgr"));
  return 0;
}
