// The export's tiles: the photo cut once at its resize settings, each tile handed to its own save,
// and the tiles' names under the preset's collision policy.
#include "HMExportRunnerTiles.h"

#include <QDir>
#include <QFileInfo>

#include "GDStackDocBuilder.h"
#include "HMExportRunner.h"
#include "QVLog.h"

// Cuts a photo into tiles on the call for index 0, then makes one document per tile from the kept
// picture. tileDocument swaps the caller's rendered photo for a tile and goes through laterTile,
// which serves the later indexes directly. The resize controller, picture, metadata, path and cell
// list are shared between these calls, so index 0 must succeed before another index can. tileName
// stands apart and uses none of that state.
HMExportRunnerTiles::~HMExportRunnerTiles() { release(); }

void HMExportRunnerTiles::release() {
  // Each field is cleared after its reference is given up, because this runs at every new cut and
  // again in the destructor.
  if (fResize) fResize->Release();
  if (fPicture) QVImageRelease(fPicture);
  if (fMetaData) QVMetaDataRelease(fMetaData);
  if (fPath) CFRelease(fPath);
  fPath = nullptr;
  fResize = nullptr;
  fPicture = nullptr;
  fMetaData = nullptr;
  fCells.clear();
}

bool HMExportRunnerTiles::cutsTiles(CFDataRef settings) { return GDStackDocCtrlr::archiveCutsTiles(settings); }

int HMExportRunnerTiles::tileDocument(CFDataRef settings, QVDocRef& doc, int index, QFile* logFile,
                                      const QString& source, QVProgressRef progress, int threads) {
  if (!doc || !settings) return 1005;
  if (index == 0) {
    release();
    int err = GDStackDocBuilder::makeDocCtrlr(doc, settings, &fResize, -1, true, threads);
    if (err) {
      HMExportRunner::log(
          logFile, QStringLiteral("Export: The resize settings of %1 cannot be used (%2).\n").arg(source).arg(err));
      return err;
    }
    err = fResize->composeTilePicture(progress, &fPicture, &fCells);
    QVImageReleaseWaitingMemory();
    if (err) {
      HMExportRunner::log(logFile, QStringLiteral("Export: %1 cannot be cut into tiles (%2).\n").arg(source).arg(err));
      return err;
    }
    // Retained here because the photo's document is released below, while later tiles still need
    // its metadata and path.
    if ((fMetaData = QVDocGetMetaData(doc))) QVMetaDataRetain(fMetaData);
    if ((fPath = QVDocGetPath(doc))) CFRetain(fPath);
    HMExportRunner::log(
        logFile,
        QStringLiteral("Export: Cut %1 into %2 tiles.\n").arg(QFileInfo(source).fileName()).arg(fCells.size()));
  }
  QVDocRef tile = nullptr;
  // The tile is made before the photo is released, so on failure the caller still holds its own
  // document.
  if (int err = laterTile(index, tile, progress)) return err;
  QVDocRelease(doc);
  doc = tile;
  return 0;
}

int HMExportRunnerTiles::laterTile(int index, QVDocRef& outDoc, QVProgressRef progress) {
  outDoc = nullptr;
  // Once the last tile is made the picture is gone, so further calls end here until index 0 cuts
  // again.
  if (!fResize || !fPicture || index < 0 || index >= int(fCells.size())) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // The tile stays in the working space: the save converts it into the file's profile.
  const auto [row, column] = fCells[size_t(index)];
  if (int err = fResize->createTileAt(fPicture, row, column, fResize->colorProfile(), fMetaData, progress, outDoc))
    return err;
  if (!outDoc) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVDocSetPath(outDoc, fPath);
  // The last tile's save needs the picture no more.
  if (index + 1 == int(fCells.size())) {
    QVImageRelease(fPicture);
    fPicture = nullptr;
  }
  return 0;
}

QString HMExportRunnerTiles::tileName(const QString& folder, const QString& chosen, int row, int column,
                                      int collisionAction, bool& skipped) {
  skipped = false;
  const QFileInfo info(chosen);
  const QString extension = info.suffix();
  // For "photo.jpg" at row 2, column 3 the base is "photoC3R2"; the first numbered name is then
  // "photoC3R2 1.jpg".
  const QString base =
      (extension.isEmpty() ? chosen : info.completeBaseName()) + QStringLiteral("C%1R%2").arg(column).arg(row);
  const QDir into(folder);
  for (int n = 0; n < 100000; ++n) {
    const QString suffix = n > 0 ? QStringLiteral(" %1").arg(n) : QString();
    const QString name = extension.isEmpty() ? base + suffix : QStringLiteral("%1%2.%3").arg(base, suffix, extension);
    const QString path = into.filePath(name);
    // exists() follows links and is false for a dangling one, so isSymLink() is asked too and such
    // a name counts as taken.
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
