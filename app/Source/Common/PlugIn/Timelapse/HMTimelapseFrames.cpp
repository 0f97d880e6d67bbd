// The time-lapse's photo filter, frame formatting, naming, encoder settings and frame
// arithmetic: what the builder and the dialog share.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "HMTimelapse.h"
#include "HMTimelapseParams.h"
#include "QVDevivIzuvara.h"
#include "QVExploreBaseItem.h"
#include "QVExploreMediaItem.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {
// Decides which photos can share one movie and turns each into a frame. filterPhotos measures
// every candidate against the first photo through getAspectRatio, so the movie never mixes upright
// and sideways pictures. formatFrame then places an accepted picture into a frame with
// letterboxRect or cropRect, while adjustExposure and blend work on raw 8-bit samples. The
// remaining functions turn HMTimelapseParams into a free output path, encoder indices and the
// mapping between frame numbers and photo numbers. No state is kept here: results go out through
// return values and reference arguments, and catalogue items read here are released here.
QString TimelapseFramesText(const char* text) { return QCoreApplication::translate("HMTimelapse", text); }

// Half away from zero, to three decimals.
double TimelapseRoundedRatio(double value) { return std::round(value * 1000.0) / 1000.0; }

// EXIF orientations 5 to 8 turn the picture a quarter: its width and height change places.
bool TimelapseTurnsQuarter(int32_t orientation) { return orientation >= 5 && orientation <= 8; }

// Returns 0 with out null when the key gives no item or one that is not a photo, so callers must
// test both the code and the pointer. A non-null out carries a reference that the caller has to
// release.
int TimelapseReadMediaItem(QVExploreService* catalogue, const QVExploreKey& key, QVExploreMediaItem*& out) {
  out = nullptr;
  QVExploreBaseItem* item = nullptr;
  const int rc = catalogue->readCopy(key, 16, &item);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  // The type test is what makes the static_cast valid. The reference from readCopy passes on to
  // out, so there is no Release on this path.
  if (item && QVExploreService::isPhotoAnalog(item->type())) {
    out = static_cast<QVExploreMediaItem*>(item);
    return 0;
  }
  if (item) item->Release();
  return 0;
}
}  // namespace

QString HMTimelapse::notEnoughValidPhotosText() {
  return TimelapseFramesText("There are not enough valid photos to create a Time-Lapse.");
}

QString HMTimelapse::syncRefusedText() {
  return TimelapseFramesText("Time-Lapse does not accept photos from %1.")
      .arg(QString::fromUtf8(QVDevivIzuvara::kMarketingName));
}

// Gives width divided by height as the photo is seen, not as it is stored: 6000 x 4000 with
// orientation 6 is swapped to 4000 x 6000 and gives about 0.667. A ratio of 0 with result 0 means
// the proportions are unknown, which is not an error.
int HMTimelapse::getAspectRatio(const QVExploreMediaItem* photo, int32_t& orientation, double& ratio) {
  ratio = 0.0;
  orientation = 0;
  if (!photo) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  int32_t width = photo->width();
  int32_t height = photo->height();
  orientation = photo->orientation();
  if (width <= 0 || height <= 0) {
    QVExploreService* catalogue = QVExploreService::sharedInstance();
    QJsonObject record;
    // A missing catalogue is given the code 1063 so that it shares the failure path below. Any
    // other metadata error still ends in success with ratio 0.
    const int rc = catalogue ? catalogue->extractFileMetadata(photo->path(), &record) : 1063;
    if (rc == 1063) {
      QV_LOG_EVENT(rc);
      return rc;
    }
    // A file whose metadata gives no size (a raw the reader does not know) has no known
    // proportions: ratio 0, and the filter does not hold it to the others'.
    if (rc != 0) {
      QVLogUTF8("Timelapse: Photo %s has no size in its metadata (%d).\n", qPrintable(photo->name()), rc);
      return 0;
    }
    width = record.value(QStringLiteral("width")).toInt();
    height = record.value(QStringLiteral("height")).toInt();
    // The catalogue's orientation wins; the file's metadata only fills in a 0.
    if (orientation == 0) orientation = record.value(QStringLiteral("orientation")).toInt();
  }
  // The edit's crop gives the size the photo appears at.
  if (const auto* edited = dynamic_cast<const QVExplorePhoto*>(photo);
      edited && edited->postCropWidth() > 0 && edited->postCropHeight() > 0) {
    // The crop size is taken as it stands. The quarter-turn swap sits in the else branch, so it is
    // never applied on top of a crop.
    width = edited->postCropWidth();
    height = edited->postCropHeight();
  } else if (TimelapseTurnsQuarter(orientation)) {
    std::swap(width, height);
  }
  // Metadata without a height reads as 0 here; the test avoids the division and leaves the ratio
  // at 0.
  if (height > 0) ratio = static_cast<double>(width) / static_cast<double>(height);
  return 0;
}

// Keeps the order of photos, and repeated keys stay repeated. The first photo is only the
// yardstick: it enters valid only if photos lists it too. A result of 0 does not promise any
// photos, because when all are skipped valid is empty and message is set, so callers must check
// valid as well.
int HMTimelapse::filterPhotos(const QVExploreKey& first, const QList<QVExploreKey>& photos, QList<QVExploreKey>& valid,
                              QString& message) {
  valid.clear();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) {
    QV_LOG_EVENT(1063);
    message = notEnoughValidPhotosText();
    return 1063;
  }
  const auto refuseSync = [&message](const QVExploreKey& key) {
    QVLogUTF8("Timelapse: Photo %s is from Sync.\n", qPrintable(key.show()));
    message = syncRefusedText();
    return 1088;
  };
  // The origin is part of the key, so this refusal needs no catalogue read. One such photo ends
  // the whole call with 1088, unlike a mismatched photo, which is merely skipped.
  if (first.origin() == QVExploreKey::kOriginSync) return refuseSync(first);
  QVExploreMediaItem* source = nullptr;
  int rc = TimelapseReadMediaItem(catalogue, first, source);
  // A first photo that is missing or not a photo leaves nothing to compare with, so the null that
  // the loop below tolerates becomes error 1016 here.
  if (rc == 0 && !source) {
    QV_LOG_EVENT(1016);
    rc = 1016;
  }
  int32_t referenceOrientation = 0;
  double referenceRatio = 0.0;
  if (rc == 0) rc = getAspectRatio(source, referenceOrientation, referenceRatio);
  // Released before the code is tested, so the failure return does not leak the reference.
  if (source) source->Release();
  if (rc != 0) {
    message = notEnoughValidPhotosText();
    return rc;
  }
  for (const QVExploreKey& key : photos) {
    if (key.origin() == QVExploreKey::kOriginSync) return refuseSync(key);
    QVExploreMediaItem* photo = nullptr;
    rc = TimelapseReadMediaItem(catalogue, key, photo);
    if (rc != 0) break;
    if (!photo) continue;
    // Copied now because the log lines below need the name after the photo has been released.
    const QByteArray name = photo->name().toUtf8();
    int32_t orientation = 0;
    double ratio = 0.0;
    rc = getAspectRatio(photo, orientation, ratio);
    photo->Release();
    if (rc != 0) break;
    // A photo turned the other way is refused even when its proportions match.
    if (orientation != referenceOrientation &&
        TimelapseTurnsQuarter(orientation) != TimelapseTurnsQuarter(referenceOrientation)) {
      // Only a difference of a quarter turn leads here: 1 against 6 is refused, while 1 against 3,
      // or 6 against 8, passes on to the ratio test.
      QVLogUTF8("Timelapse: Photo %s is the wrong orientation.\n", name.constData());
      continue;
    }
    // An unknown ratio on either side skips the comparison, so such a photo is judged by
    // orientation alone.
    if (ratio > 0.0 && referenceRatio > 0.0 && !compareAspectRatio(ratio, referenceRatio, 0.01)) {
      QVLogUTF8("Timelapse: Photo %s is the wrong aspect ratio.\n", name.constData());
      continue;
    }
    valid << key;
  }
  if (valid.isEmpty()) message = notEnoughValidPhotosText();
  return rc;
}

// Centres the largest rectangle of the source's proportions inside the frame. For 6000 x 4000 in
// 1920 x 1080 the fitted size is 1620 x 1080, placed at x = (1920 - 1620) / 2 = 150, y = 0.
QRect HMTimelapse::letterboxRect(const QSize& source, const QSize& frame) {
  if (source.isEmpty() || frame.isEmpty()) return QRect();
  const QSize fitted = source.scaled(frame, Qt::KeepAspectRatio);
  return QRect((frame.width() - fitted.width()) / 2, (frame.height() - fitted.height()) / 2, fitted.width(),
               fitted.height());
}

// Finds the centred part of the source that has the frame's proportions, in source pixels. For
// 6000 x 4000 and a 1920 x 1080 frame, a is 1.5, b 1.778 and c 0.563, so the full width is kept
// and the height becomes 0.563 x 6000 = 3378.
QRect HMTimelapse::cropRect(const QSize& source, const QSize& frame) {
  if (source.isEmpty() || frame.isEmpty()) return QRect();
  const double sw = source.width(), sh = source.height();
  const double a = TimelapseRoundedRatio(sw / sh);
  const double b = TimelapseRoundedRatio(static_cast<double>(frame.width()) / frame.height());
  const double c = TimelapseRoundedRatio(static_cast<double>(frame.height()) / frame.width());
  double cw = sw, ch = sh;
  if (a > b) {
    // The source is wider than the frame, so the sides are cut. A 4000 x 1000 source for a 16:9
    // frame keeps 1.778 x 1000 = 1778 columns.
    cw = std::min(sw, b * sh);
    ch = std::min(sh, c * cw);
  } else if (a < b) {
    ch = std::min(sh, c * sw);
    // The width is derived again from the new height, and the rounded ratios can overshoot: 1.778
    // x 3378 is about 6006, which min holds to the 6000 available.
    cw = std::min(sw, b * ch);
  } else {
    return QRect(QPoint(0, 0), source);
  }
  // The three-decimal ratios are decimal numbers: 0.563 x 6000 is 3378, not a hair below it.
  constexpr double kDecimalSlack = 1e-6;
  cw += kDecimalSlack;
  ch += kDecimalSlack;
  const int x = static_cast<int>(std::fabs(sw - cw) + kDecimalSlack) / 2;
  const int y = static_cast<int>(std::fabs(sh - ch) + kDecimalSlack) / 2;
  // The slack added above may lift a full side just past the source, so min caps it before the cut
  // to whole pixels.
  return QRect(x, y, static_cast<int>(std::min(cw, sw)), static_cast<int>(std::min(ch, sh)));
}

// Draws only inside rect. Pixels around a letterboxed picture keep what destination already held,
// so the caller must prepare the background first.
int HMTimelapse::formatFrame(const QImage& source, QImage& destination, bool letterbox, const QRect& rect) {
  if (source.isNull() || destination.isNull() || rect.isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if (!letterbox && source.format() == QImage::Format_RGB888 && destination.format() == QImage::Format_RGB888 &&
      destination.rect().contains(rect)) {
    // A crop of the frame's own size (the preview service fits the picture to the frame's
    // side): its rows are the frame's, copied without a painter.
    const QRect crop = cropRect(source.size(), rect.size());
    // Equal sizes mean no scaling is needed. A 1920 x 1280 picture for a 1920 x 1080 frame crops
    // to exactly 1920 x 1080 starting at row 99, and takes this path.
    if (crop.size() == rect.size()) {
      const size_t bytes = static_cast<size_t>(rect.width()) * 3;
      // Copied row by row because QImage pads its scan lines, and the two images may differ in
      // stride.
      for (int y = 0; y < rect.height(); ++y)
        std::memcpy(destination.scanLine(rect.y() + y) + static_cast<size_t>(rect.x()) * 3,
                    source.constScanLine(crop.y() + y) + static_cast<size_t>(crop.x()) * 3, bytes);
      return 0;
    }
  }
  QPainter painter(&destination);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (letterbox) {
    const QRect place = letterboxRect(source.size(), rect.size()).translated(rect.topLeft());
    // Area-averaged when shrinking, so fine detail does not alias.
    painter.drawImage(place.topLeft(), source.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  } else {
    const QRect crop = cropRect(source.size(), rect.size());
    painter.drawImage(rect.topLeft(),
                      source.copy(crop).scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  return 0;
}

// An unknown resolution gives an empty params.rect(), which the call refuses with 1005.
int HMTimelapse::formatFrame(const QImage& source, QImage& destination, const HMTimelapseParams& params) {
  return formatFrame(source, destination, params.letterbox, params.rect());
}

// Scales all three channels in place through a 256-entry table, so the float arithmetic runs once
// per level rather than once per sample. With factor 1.5, 100 becomes 150 and 200 is held at 255.
// Images of another format are left untouched.
void HMTimelapse::adjustExposure(QImage& image, float factor) {
  if (image.isNull() || image.format() != QImage::Format_RGB888) return;
  uint8_t table[256];
  for (int i = 0; i < 256; ++i)
    table[i] = static_cast<uint8_t>(std::clamp(static_cast<int>(static_cast<float>(i) * factor + 0.5f), 0, 255));
  for (int y = 0; y < image.height(); ++y) {
    uint8_t* row = image.scanLine(y);
    for (int x = 0; x < image.width() * 3; ++x) row[x] = table[row[x]];
  }
}

// weight is the share of second and must lie in 0 to 1 for the sum to fit a byte. With first 100,
// second 200 and weight 0.25 the result is 75 + 50 = 125; fractions are cut, not rounded.
void HMTimelapse::blend(const uint8_t* first, const uint8_t* second, uint8_t* out, size_t length, float weight) {
  if (!first || !second || !out) return;
  for (size_t i = 0; i < length; ++i)
    out[i] =
        static_cast<uint8_t>(static_cast<float>(second[i]) * weight + static_cast<float>(first[i]) * (1.0f - weight));
}

// Tries the source's base name, then the name with 1, 2 and so on: IMG.mp4, IMG 1.mp4, IMG 2.mp4.
// The file is not created, so the name is only known to be free at the moment of the test.
QVQtPath HMTimelapse::createOutputPath(const QVQtPath& source, const HMTimelapseParams& params) {
  const QFileInfo info(source.path());
  const QDir folder = info.dir();
  const QString base = info.completeBaseName();
  for (int n = 0;; ++n) {
    const QString name =
        (n == 0 ? base : QStringLiteral("%1 %2").arg(base).arg(n)) + QLatin1Char('.') + params.postfix();
    const QString candidate = folder.filePath(name);
    // exists() follows links and is false for a dangling one, so the link itself is tested as well
    // to count that name as taken.
    if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) return QVQtPath(candidate);
  }
}

// Checks each choice on its own and writes the valid ones even when another fails, so settings is
// only usable when the result is 0.
int HMTimelapse::createSettings(QVVideoTimeLapseSettings& settings, const HMTimelapseParams& params) {
  int rc = 0;
  if (params.codec == 1)
    settings.kind = 0;
  else if (params.codec == 3)
    settings.kind = 2;
  else
    rc = 1025;
  // The order is reversed: quality 3 becomes index 0 and quality 1 becomes index 2. Size and rate
  // below merely shift from 1-based to 0-based.
  if (params.quality >= 1 && params.quality <= 3)
    settings.qualityIndex = 3 - params.quality;
  else
    rc = 1025;
  if (params.resolution >= 1 && params.resolution <= 4)
    settings.sizeIndex = params.resolution - 1;
  else
    rc = 1025;
  if (params.framerate >= 1 && params.framerate <= 3)
    settings.frameRateIndex = params.framerate - 1;
  else
    rc = 1025;
  QV_LOG_EVENT(rc);
  return rc;
}

// The whole number of photos to advance per frame: 0.25 gives 4 and 0.3 gives 3, while 0.75 rounds
// back to 1. The negated comparison also catches NaN.
int HMTimelapse::thinningStep(double speed) {
  if (!(speed > 0.0) || speed >= 1.0) return 1;
  return std::max(1, static_cast<int>(std::round(1.0 / speed)));
}

// The fraction is dropped: 10 photos at 0.25 give 2 frames.
int HMTimelapse::totalFrames(int photos, double speed) {
  if (photos <= 0 || !(speed > 0.0)) return 0;
  return static_cast<int>(static_cast<double>(photos) * speed);
}

// Above speed 1 the position is cut, so at speed 2 frames 4 and 5 both give photo 2. Otherwise it
// is rounded to the nearest photo: at 0.75, frame 2 lies at 2.67 and gives photo 3. The clamp
// keeps the index inside the list at both ends.
int HMTimelapse::photoOfFrame(int frame, double speed, int photos) {
  if (photos <= 0) return 0;
  if (!(speed > 0.0)) speed = 1.0;
  const double at = static_cast<double>(std::max(frame, 0)) / speed;
  const int photo = speed > 1.0 ? static_cast<int>(at) : static_cast<int>(std::round(at));
  return std::clamp(photo, 0, photos - 1);
}
