// The runners' shared cache: the pictures of asset files read once per export.
#include "HMExportRunnerCache.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

#include "QVImageLimits.h"
#include "QVLog.h"

int HMExportRunnerCache::loadAsset(const QString& path, QImage& out) {
  out = QImage();
  if (path.isEmpty() || !QFileInfo(path).isFile()) return 1122;
  QImageReader reader(path);
  const QSize declared = reader.size();
  // What the file declares is checked before any pixel is decoded: past the decoders' bound, or
  // past what the picture reader would allocate, it is refused as too large.
  const int64_t pixels = int64_t(std::max(declared.width(), 0)) * std::max(declared.height(), 0);
  const int64_t allowedBytes = int64_t(QImageReader::allocationLimit()) * 1024 * 1024;
  if (pixels > QVImageGetPixelLimit() || (allowedBytes > 0 && pixels * 4 > allowedBytes)) return 1002;
  if (!reader.read(&out) || out.isNull()) {
    out = QImage();
    return 1122;
  }
  return 0;
}

int HMExportRunnerCache::getAssetCopy(const QString& path, QImage& out) {
  std::lock_guard<std::mutex> hold(fAssetLock);
  auto found = fAssets.find(path);
  if (found == fAssets.end()) {
    if (logLevel() >= 2) QVLogUTF8("Export: Need to load asset %s.\n", path.toUtf8().constData());
    Asset asset;
    asset.code = loadAsset(path, asset.picture);
    found = fAssets.insert(path, asset);
  }
  out = found->picture;
  return found->code;
}
