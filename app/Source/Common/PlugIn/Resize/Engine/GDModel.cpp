// The resize stack's fixed identifiers and the record of what the start-up registered.
#include "GDModel.h"

#include <QMutex>

namespace {
QMutex gLock;
QStringList gRegistered;
}  // namespace

const QStringList& GDModel::bundleClassIDs() {
  static const QStringList ids = {
      QStringLiteral("bundle_document_size_resize"), QStringLiteral("bundle_algorithm_resize"),
      QStringLiteral("bundle_sharpening_resize"),    QStringLiteral("bundle_film_grain_resize"),
      QStringLiteral("bundle_tiling_resize"),        QStringLiteral("bundle_gallery_wrap_resize")};
  return ids;
}

QStringList GDModel::registered() {
  QMutexLocker hold(&gLock);
  return gRegistered;
}

void GDModel::setRegistered(const QStringList& ids) {
  QMutexLocker hold(&gLock);
  gRegistered = ids;
}
