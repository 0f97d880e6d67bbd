// The film-grain filter's folder of grain pictures.
#include "QVCoreFilterFilmGrain.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>

#include "QVProduct.h"
#include "QVProductNames.h"
#include "QVQtPathUtils.h"

namespace {
QMutex gFilmGrainLock;
QString gFilmGrainTestFolder;
}  // namespace

QString QVCoreFilterFilmGrain::getFilmGrainPath() {
  {
    QMutexLocker hold(&gFilmGrainLock);
    if (!gFilmGrainTestFolder.isEmpty()) return gFilmGrainTestFolder;
  }
  QVProductRef layers = QVProductGetProduct(kQVProductDovraLayers, nullptr);
  if (!layers) return QString();
  const QString root = QVQtPathUtils::getExtrasFolderPath(false, layers).path();
  return root.isEmpty() ? QString() : QDir(root).filePath(QStringLiteral("FilmGrains"));
}

void QVCoreFilterFilmGrain::setFilmGrainPathForTesting(const QString& folder) {
  QMutexLocker hold(&gFilmGrainLock);
  gFilmGrainTestFolder = folder;
}
