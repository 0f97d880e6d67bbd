// The custom brush tips read from the extras.
#include "HMBrushTipReader.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include "HMAssetMgr.h"
#include "KTZAssetCollection.h"
#include "QVImageLimits.h"
#include "QVLog.h"

// Turns a picture file into an 8-bit grey brush tip. tipFor finds the item in the custom brush
// collection and hands its path to read, which checks place, type and size before it decodes a
// pixel. Each refusal travels back as a null image with a reason, which tipFor logs.
QImage HMBrushTipReader::read(const QString& path, const QString& folder, QString* why) {
  auto refuse = [why](const QString& reason) {
    if (why) *why = reason;
    return QImage();
  };
  const QFileInfo file(path);
  const QString inside = QFileInfo(folder).canonicalFilePath();
  const QString real = file.canonicalFilePath();
  // The added slash keeps a sibling out: inside "/a/tips", the file "/a/tips2/x.png" does not
  // match. A path that does not exist has an empty canonical path.
  if (real.isEmpty() || inside.isEmpty() || !real.startsWith(inside + QLatin1Char('/')))
    return refuse(QStringLiteral("it lies outside its extras folder"));
  if (!QFileInfo(real).isFile()) return refuse(QStringLiteral("it is not a regular file"));
  QImageReader reader(real);
  const QSize size = reader.canRead() ? reader.size() : QSize();
  if (!size.isValid() || size.isEmpty()) return refuse(QStringLiteral("it is not a picture"));
  const int64_t limit = QVImageGetPixelLimit();
  // Dividing the limit avoids multiplying two large sides; the empty-size check above rules out a
  // zero height.
  if (int64_t(size.width()) > limit / int64_t(size.height())) return refuse(QStringLiteral("it passes the pixel limit"));
  // A 4000 × 1000 picture is read at 1024 × 256; expandedTo keeps a very thin one at least 1 pixel
  // wide and high.
  if (size.width() > kMaxSide || size.height() > kMaxSide)
    reader.setScaledSize(size.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  const QImage picture = reader.read();
  if (picture.isNull()) return refuse(QStringLiteral("it does not decode (%1)").arg(reader.errorString()));
  if (!picture.hasAlphaChannel()) return picture.convertToFormat(QImage::Format_Grayscale8);
  // The image built on these bytes only borrows them, so it is copied before alpha goes out of
  // scope.
  const QImage alpha = picture.convertToFormat(QImage::Format_Alpha8);
  // The alpha's bytes are the tip's grey.
  return QImage(alpha.constBits(), alpha.width(), alpha.height(), alpha.bytesPerLine(), QImage::Format_Grayscale8)
      .copy();
}

QImage HMBrushTipReader::tipFor(const QString& category, const QString& name, bool user) {
  if (category.isEmpty()) return {};
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString shortName = dot < 0 ? name : name.left(dot);
  HMAssetMgr* assets = HMAssetMgr::sharedInstance();
  KTZAssetCollection* brushes = assets->acquireCustomBrushCollection();
  QVRef<KTZAssetItem> item;
  const bool found = brushes && brushes->itemWithCategoryCopy(category, shortName, user, &item);
  assets->releaseCustomBrushCollection();
  QString why = QStringLiteral("it is not in the extras");
  // The folder is the item's own directory, so a link there that leads elsewhere is refused.
  const QImage tip = found ? read(item->filePath(), QFileInfo(item->filePath()).absolutePath(), &why) : QImage();
  if (tip.isNull())
    QVLogUTF8("HMBrushTipReader: the brush tip %s/%s paints round: %s", qPrintable(category), qPrintable(name),
              qPrintable(why));
  return tip;
}
