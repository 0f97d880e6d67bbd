// The film-grain filter's folder of grain pictures.
#include "QVCoreFilterFilmGrain.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>

#include <cmath>

#include "QVImageLimits.h"
#include "QVLog.h"
#include "QVProduct.h"
#include "QVProductNames.h"
#include "QVQtPathUtils.h"

namespace {
// Guards the test folder alone; the pictures have their own lock.
QMutex gFilmGrainLock;
QString gFilmGrainTestFolder;

// The pictures read so far, by canonical path, with the time of the file they came from.
struct GrainPictureEntry {
  // A cached picture counts only while the file still has this time.
  QDateTime modified;
  std::shared_ptr<const stackfilmgrain::Picture> picture;
};
QMutex gGrainPicturesLock;
QHash<QString, GrainPictureEntry> gGrainPictures;

// Logs the reason and returns null, so each refusal in loadGrainPicture is a single return.
std::shared_ptr<const stackfilmgrain::Picture> GrainPictureRefused(const QString& name, const char* why) {
  QVLogUTF8("QVCoreFilterFilmGrain: the film \"%s\" gives no grain: %s", qPrintable(name), why);
  return nullptr;
}

// The picture's grey values about their mean, scaled so that two and a half deviations reach 1.
std::shared_ptr<const stackfilmgrain::Picture> GrainPictureOf(const QImage& image) {
  // Reduced to one byte per pixel, so the sums below run over values from 0 to 255.
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  auto picture = std::make_shared<stackfilmgrain::Picture>();
  picture->width = grey.width();
  picture->height = grey.height();
  picture->values.resize(size_t(grey.width()) * size_t(grey.height()));
  double sum = 0, squares = 0;
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* row = grey.constScanLine(y);
    for (int x = 0; x < grey.width(); ++x) sum += row[x], squares += double(row[x]) * row[x];
  }
  const double n = double(picture->values.size());
  const double mean = sum / n;
  // Rounding can bring the difference slightly below zero for an even picture; the floor keeps the
  // root from giving NaN.
  const double deviation = std::sqrt(std::max(0.0, squares / n - mean * mean));
  // Too even to give grain, and the division below would blow up tiny differences.
  if (deviation < 0.5) return nullptr;
  // With a mean of 128 and a deviation of 20 the divisor is 50: 103 gives -0.5, 178 gives 1, and
  // 200 is cut to 1.
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* row = grey.constScanLine(y);
    for (int x = 0; x < grey.width(); ++x)
      picture->values[size_t(y) * size_t(grey.width()) + size_t(x)] =
          float(std::clamp((row[x] - mean) / (2.5 * deviation), -1.0, 1.0));
  }
  return picture;
}
}  // namespace

// Finds the named picture in the grain folder and returns its scaled values, from the cache if the
// file is unchanged. An empty name returns null without a log line; the other failures log a
// reason.
std::shared_ptr<const stackfilmgrain::Picture> QVCoreFilterFilmGrain::loadGrainPicture(const QString& name) {
  if (name.isEmpty()) return nullptr;
  // Only a plain file name passes; separators and a leading dot are turned down before the disk is
  // touched.
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('.')))
    return GrainPictureRefused(name, "not a file of the film-grain folder");
  const QString folder = getFilmGrainPath();
  // Canonical paths have their links resolved, so folder and file can be compared as text.
  const QString inside = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
  if (inside.isEmpty()) return GrainPictureRefused(name, "no film-grain folder");
  const QFileInfo file(QDir(folder).filePath(name));
  const QString real = file.canonicalFilePath();
  // The added slash matters: without it a folder "Grain" would also match "GrainOld/a.png". A link
  // that leads out of the folder fails here too.
  if (real.isEmpty() || !real.startsWith(inside + QLatin1Char('/')) || !QFileInfo(real).isFile())
    return GrainPictureRefused(name, "not a file of the film-grain folder");
  // Taken before decoding, so if the file is replaced meanwhile, the entry carries the older time
  // and the next call reads the file again.
  const QDateTime modified = QFileInfo(real).lastModified();
  {
    // Held for the lookup only. Decoding runs unlocked, so two threads may read the same picture,
    // and the later insert replaces the earlier one.
    QMutexLocker hold(&gGrainPicturesLock);
    const auto found = gGrainPictures.constFind(real);
    if (found != gGrainPictures.constEnd() && found->modified == modified) return found->picture;
  }
  QImageReader reader(real);
  // The size is asked for before the pixels are decoded, so a picture that is too large is refused
  // without being read in full.
  const QSize size = reader.canRead() ? reader.size() : QSize();
  if (!size.isValid() || size.isEmpty()) return GrainPictureRefused(name, "not a picture");
  if (size.width() > kMaxSide || size.height() > kMaxSide ||
      int64_t(size.width()) * size.height() > QVImageGetPixelLimit())
    return GrainPictureRefused(name, "too large");
  QImage image;
  if (!reader.read(&image) || image.isNull()) return GrainPictureRefused(name, "does not decode");
  std::shared_ptr<const stackfilmgrain::Picture> picture = GrainPictureOf(image);
  if (!picture) return GrainPictureRefused(name, "a flat picture");
  QMutexLocker hold(&gGrainPicturesLock);
  // Stored by its real path, so names that lead to one file share an entry. Refused pictures are
  // not stored and are examined again on each call.
  gGrainPictures.insert(real, {modified, picture});
  return picture;
}

// The test folder wins when set. Otherwise the path lies in the product's extras folder, and an
// empty string means there is no product or no such folder.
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
