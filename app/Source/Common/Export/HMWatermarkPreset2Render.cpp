// The watermark's placement on the grid and its rendering through a painter: a logo into its
// frame (repeated along its row), a text fitted into its box, each at the watermark's opacity.
#include "HMWatermarkPreset2.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include <sys/stat.h>

#include <cerrno>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "QVLog.h"
#include "QVQtPathUtils.h"
#include "QVQtRegularFile.h"
#include "QVQtSaveFile.h"

int HMWatermarkPreset2::watermarkLocationRotate90Clockwise(int location) {
  // The grid turned clockwise: the left column becomes the top row.
  static const int kRotated[9] = {2, 5, 8, 1, 4, 7, 0, 3, 6};
  return location >= 0 && location < 9 ? kRotated[location] : 0;
}

_QVRect HMWatermarkPreset2::createWatermarkFrame(const _QVRect& photo, bool rotate, const _QVRect& watermark) const {
  const int location = rotate ? watermarkLocationRotate90Clockwise(fLocation) : fLocation;
  const float photoW = float(photo.width), photoH = float(photo.height);
  const float markW = float(std::max(watermark.width, 1)), markH = float(std::max(watermark.height, 1));
  // Size and inset are percentages of the photo; a stored value outside 0-100 is held there.
  const float size = float(std::clamp(fSize, 0, 100)), inset = float(std::clamp(fInset, 0, 100));
  const float scaleW = size / 100.0f * photoW / markW;
  const float scaleH = size / 100.0f * photoH / markH;
  const bool smaller = markW < photoW || markH < photoH;
  const float scale = smaller ? std::min(scaleW, scaleH) : std::max(scaleW, scaleH);
  const float frameW = std::floor(markW * scale), frameH = std::floor(markH * scale);
  const float insetX = inset / 100.0f * photoW, insetY = inset / 100.0f * photoH;
  float x = 0, y = 0;
  if (location >= 0 && location < 9) {
    const int column = location % 3, row = location / 3;
    x = column == 0 ? insetX : column == 1 ? (photoW - frameW) * 0.5f : photoW - frameW - insetX;
    y = row == 0 ? insetY : row == 1 ? (photoH - frameH) * 0.5f : photoH - frameH - insetY;
  }
  return _QVRect{int32_t(x), int32_t(y), int32_t(frameW), int32_t(frameH)};
}

int HMWatermarkPreset2::createImage(QImage& photo, const QImage& logo, const _QVRect& frame, float opacity) const {
  if (photo.isNull() || logo.isNull()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QPainter painter(&photo);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setOpacity(std::clamp(opacity, 0.0f, 1.0f));
  if (!fRepeat) {
    painter.drawImage(QRect(frame.x, frame.y, frame.width, frame.height), logo);
    return 0;
  }
  // Tiles along the row to the right while their left edge lies inside the photo; the last one
  // cut to what remains, fed from the logo's left part.
  for (int x = frame.x; frame.width > 0 && x < photo.width(); x += frame.width) {
    const int width = std::min(frame.width, photo.width() - x);
    const int sourceWidth = width == frame.width ? logo.width() : int(float(width) * logo.width() / frame.width);
    painter.drawImage(QRect(x, frame.y, width, frame.height), logo, QRect(0, 0, std::max(sourceWidth, 1), logo.height()));
  }
  return 0;
}

int HMWatermarkPreset2::renderTextImage(QImage& target) const {
  if (target.isNull()) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  // Photos export side by side, but the text shaper's caches are filled without a lock of their own
  // (two watermarks laid out at once race on its language cache): one text watermark at a time.
  static std::mutex textLayout;
  std::lock_guard<std::mutex> hold(textLayout);
  const int W = target.width(), H = target.height();
  target.fill(QColor::fromRgba(0x00ffffe1));
  QPainter painter(&target);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  const double size = std::clamp(fSize, 0, 100), inset = std::clamp(fInset, 0, 100);
  const int boxW = int(std::lround(size / 100.0 * W)), boxH = int(std::lround(size / 100.0 * H));
  const float insetX = float(inset / 100.0 * W), insetY = float(inset / 100.0 * H);
  // The first installed family of a list ("Arial, Helvetica", each name trimmed); none installed,
  // or none given, draws in the system's general family.
  QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  for (const QString& part : fFontFamily.split(QLatin1Char(','))) {
    const QString name = part.trimmed();
    if (!name.isEmpty() && QFontDatabase::hasFamily(name)) {
      family = name;
      break;
    }
  }
  QFont font(family);
  font.setPixelSize(32);
  if (fTextStyle & 2) font.setWeight(QFont::Bold);
  if (fTextStyle & 4) font.setItalic(true);
  if (fTextStyle & 8) font.setUnderline(true);
  QRect measured = QFontMetrics(font, &target).boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, fText);
  const double factor = std::min(double(boxW) / std::max(measured.width(), 1), double(boxH) / std::max(measured.height(), 1));
  font.setPixelSize(std::max(1, int(32 * factor)));
  if (fLogging) QVLogUTF8("Watermark: Text watermark factor %f. Setting pixel size to %d.\n", factor, font.pixelSize());
  measured = QFontMetrics(font, &target).boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, fText);
  const int adjW = int(std::min(1.05 * measured.width(), double(boxW)));
  const int adjH = int(std::min(1.05 * measured.height(), double(boxH)));
  int x = 0, y = 0;
  if (fLocation >= 0 && fLocation < 9) {
    const int column = fLocation % 3, row = fLocation / 3;
    x = column == 0 ? int(insetX) : column == 1 ? (W - adjW) / 2 : int(float(W - adjW) - insetX);
    y = row == 0 ? int(insetY) : row == 1 ? (H - adjH) / 2 : int(float(H - adjH) - insetY);
  }
  const QRect box(x, y, adjW, adjH);
  if (fHasFillColor) painter.fillRect(box, fTextFillColor);
  painter.setFont(font);
  painter.setPen(fTextColor.isValid() ? fTextColor : QColor(Qt::white));
  const Qt::Alignment horizontal = fTextAlignment == 1 ? Qt::AlignHCenter : fTextAlignment == 2 ? Qt::AlignRight : Qt::AlignLeft;
  painter.drawText(box, int(horizontal | Qt::AlignVCenter), fText);
  return 0;
}

int HMWatermarkPreset2::createTextWatermark(QImage& photo, float opacity) const {
  QImage layer(photo.size(), QImage::Format_ARGB32);
  if (const int err = renderTextImage(layer)) return err;
  QPainter painter(&photo);
  painter.setOpacity(std::clamp(opacity, 0.0f, 1.0f));
  painter.drawImage(0, 0, layer);
  return 0;
}

int HMWatermarkPreset2::watermarkPath(bool user, bool create, QVQtPath& out) {
  QVQtPath extras = user ? QVQtPathUtils::getUserExtrasFolderPath(create) : QVQtPathUtils::getExtrasFolderPath(false);
  if (extras.isEmpty()) return 1002;
  extras.append(QStringLiteral("Watermarks/Zelk"), true);
  if (create && !QDir().mkpath(extras.path())) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  out = extras;
  return 0;
}

void HMWatermarkPreset2::loadImageListUser(const QVQtPath& folder, bool user, QList<HMWatermarkImage>& out) {
  QDir dir(folder.path());
  if (folder.isEmpty() || !dir.exists()) return;
  const QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names) out.append(HMWatermarkImage{name, user});
}

int HMWatermarkPreset2::loadImageList(QList<HMWatermarkImage>& out) {
  for (bool user : {false, true}) {
    QVQtPath folder;
    if (watermarkPath(user, false, folder) == 0) loadImageListUser(folder, user, out);
  }
  return 0;
}

int HMWatermarkPreset2::importWatermarkImage(const QVQtPath& path, const QString& name) {
  const QFileInfo source(path.path());
  if (path.isEmpty() || !source.isFile()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QByteArray bytes;
  if (QVQtRegularFile::read(source.absoluteFilePath(), kMaxWatermarkFileBytes, &bytes) != 0) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVQtPath folder;
  if (int err = watermarkPath(true, true, folder)) return err;
  const QString stored = name.isEmpty() ? source.fileName() : QFileInfo(name).fileName();
  const QString target = QDir(folder.path()).filePath(stored);
  // A file of that name is the user's and stays; a link there is replaced as a name by the save
  // writer, never written through, and a FIFO or device is refused before a byte.
  struct stat there {};
  if (lstat(QFile::encodeName(target).constData(), &there) == 0 && S_ISREG(there.st_mode)) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  QVQtSaveFile save;
  int err = save.begin(target);
  if (err == 0) {
    QFile out(save.tempPath());
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
      err = EIO;
    out.close();
    if (err == 0 && !QFile::setPermissions(save.tempPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner)) err = EIO;
    if (err == 0) err = save.commit();
  }
  if (err != 0) {
    QVLogUTF8("Watermark: could not store %s (%d)\n", qPrintable(target), err);
    return 1003;
  }
  return 0;
}

