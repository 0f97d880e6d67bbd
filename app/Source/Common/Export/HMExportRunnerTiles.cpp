// The export's tiles: the photo cut once at its resize settings, each tile handed to its own save,
// and the tiles' names under the preset's collision policy.
#include "HMExportRunnerTiles.h"

#include <QDir>
#include <QFileInfo>

#include "GDStackDocBuilder.h"
#include "HMExportRunner.h"
#include "QVLog.h"

HMExportRunnerTiles::~HMExportRunnerTiles() { GDStackDocCtrlr::releaseTileDocs(fTiles); }

bool HMExportRunnerTiles::cutsTiles(CFDataRef settings) { return GDStackDocCtrlr::archiveCutsTiles(settings); }

int HMExportRunnerTiles::tileDocument(CFDataRef settings, QVDocRef& doc, int index, QFile* logFile,
                                      const QString& source, QVProgressRef progress, int threads) {
  if (!doc || !settings) return 1005;
  if (index == 0) {
    GDStackDocCtrlr::releaseTileDocs(fTiles);
    GDStackDocCtrlr* resize = nullptr;
    int err = GDStackDocBuilder::makeDocCtrlr(doc, settings, &resize, -1, true, threads);
    if (err) {
      HMExportRunner::log(
          logFile, QStringLiteral("Export: The resize settings of %1 cannot be used (%2).\n").arg(source).arg(err));
      return err;
    }
    // The tiles stay in the working space: the save converts each into the file's profile.
    err = resize->createTileDocs(resize->colorProfile(), fTiles, progress, QVDocGetMetaData(doc));
    resize->Release();
    QVImageReleaseWaitingMemory();
    if (err) {
      HMExportRunner::log(logFile, QStringLiteral("Export: %1 cannot be cut into tiles (%2).\n").arg(source).arg(err));
      return err;
    }
    for (const GDStackDocCtrlr::TileDocInfo& tile : fTiles) QVDocSetPath(tile.document, QVDocGetPath(doc));
    HMExportRunner::log(
        logFile,
        QStringLiteral("Export: Cut %1 into %2 tiles.\n").arg(QFileInfo(source).fileName()).arg(fTiles.size()));
  }
  if (index < 0 || index >= int(fTiles.size())) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // The save works on a copy of its own: it converts and flattens what it is given in place.
  QVDocRef copy = nullptr;
  if (int err = QVDocCreateCopy(fTiles[size_t(index)].document, &copy)) {
    QV_LOG_EVENT(err);
    return err;
  }
  QVDocRelease(doc);
  doc = copy;
  return 0;
}

QString HMExportRunnerTiles::tileName(const QString& folder, const QString& chosen, int row, int column,
                                      int collisionAction, bool& skipped) {
  skipped = false;
  const QFileInfo info(chosen);
  const QString extension = info.suffix();
  const QString base =
      (extension.isEmpty() ? chosen : info.completeBaseName()) + QStringLiteral("C%1R%2").arg(column).arg(row);
  const QDir into(folder);
  for (int n = 0; n < 100000; ++n) {
    const QString suffix = n > 0 ? QStringLiteral(" %1").arg(n) : QString();
    const QString name = extension.isEmpty() ? base + suffix : QStringLiteral("%1%2.%3").arg(base, suffix, extension);
    const QString path = into.filePath(name);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return path;
    if (collisionAction == 1) {
      skipped = true;
      return path;
    }
    if (collisionAction == 2) return path;
  }
  QV_LOG_EVENT(1002);
  return QString();
}
