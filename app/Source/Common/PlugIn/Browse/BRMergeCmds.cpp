// The browse's merge commands: the selection turned into the photos of a merge, then the run.
#include "BRMergeCmds.h"

#include <QDir>
#include <QFileInfo>

#include "BRController.h"
#include "BRHDRMgr.h"
#include "BRPlugin.h"
#include "QVQtPath.h"

QList<QVQtPath> BRMergeCmds::mergePaths(BRController& controller) {
  QList<QVQtPath> paths;
  for (const QVQtPath& path : controller.getSelectedPathsForView(true, false)) {
    const QFileInfo info(path.path());
    if (!info.isDir()) {
      paths << path;
      continue;
    }
    const QFileInfoList files = QDir(path.path()).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files) paths << QVQtPath(file.absoluteFilePath());
  }
  return paths;
}

int BRMergeCmds::createHDR(BRController& controller) {
  BRHDRMgr manager{BRHDRDlgConfig()};
  manager.setBrowseModel(controller.browseModel());
  if (BRPlugin* plugin = BRPlugin::sharedInstance()) manager.setHost(plugin->host());
  manager.setKeysFromPaths(mergePaths(controller));
  return manager.run(controller.hostWindow(), {});
}
