// The AI keyword scan of photos: tonal and colour keywords from the picture's histogram and place
// keywords from the photo's position (the offline city index), kept in the photo's record as its
// recognition results. No faces or objects are recognised: no learned model ships.
#include "BRScanForMetadataTask.h"

#include <QColor>
#include <QImageReader>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

#include "BRUndoCmdHideAIKeyword.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPlaceIndex.h"

// Each photo is scanned by reading a copy of its item, computing keywords for the chosen steps,
// merging them into its record and updating the catalogue. The computing methods touch no
// catalogue state: histogramResults() works on pixels and placeResults() on a position, and both
// return arrays of id, value, score and visible. scan() stores each array under its classifier's
// name and carries the visible marks over from the previous scan. run() repeats this for the keys
// of the task until they are done or it is cancelled.
const char* const BRScanForMetadataTask::kHistogramClassifier = "histogram";
// These names are keys in stored records. If one were changed, earlier results would stay behind
// under the old key and their hidden marks would not be found again.
const char* const BRScanForMetadataTask::kPlacesClassifier = "mapbox_data";
const char* const BRScanForMetadataTask::kFacesClassifier = "faces";
const char* const BRScanForMetadataTask::kObjectsClassifier = "objects";

namespace {

// Mean brightness below / above these (0..1) names the picture dark / bright.
constexpr double kDarkMean = 0.25;
constexpr double kBrightMean = 0.72;
// The spread of brightness (standard deviation, 0..0.5) above / below these.
constexpr double kHighContrast = 0.28;
constexpr double kLowContrast = 0.06;
// Colourfulness (opponent-colour measure on 0..255 values) below / above these.
constexpr double kMonochrome = 6.0;
constexpr double kColorful = 60.0;
// A hue band that holds this share of the saturated pixels names the picture's colour.
constexpr double kDominantShare = 0.45;

// Scores keep three decimals, so 0.66667 is stored as 0.667. Every result starts visible; scan()
// then restores what the user had hidden.
QJsonObject ScanResult(const QString& id, const QString& value, double score) {
  return QJsonObject{{"id", id}, {"value", value}, {"score", std::round(score * 1000.0) / 1000.0}, {"visible", true}};
}

// The colour name of a hue (degrees).
const char* ScanHueName(int hue) {
  // Red lies on both sides of 0, so its test has to come first: otherwise 350 would fall through
  // to Pink. The later tests rely on the ascending order and check just their upper bound.
  if (hue < 15 || hue >= 345) return "Red";
  if (hue < 45) return "Orange";
  if (hue < 70) return "Yellow";
  if (hue < 170) return "Green";
  if (hue < 200) return "Cyan";
  if (hue < 260) return "Blue";
  if (hue < 300) return "Purple";
  return "Pink";
}

}  // namespace

QJsonArray BRScanForMetadataTask::histogramResults(const QImage& picture) {
  QJsonArray results;
  if (picture.isNull()) return results;
  // One 32-bit layout for all pictures, which is what lets a scan line be read as QRgb below.
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  double sum = 0, sumSquares = 0, rg = 0, rgSquares = 0, yb = 0, ybSquares = 0;
  std::array<double, 8> hues{};
  // The spelling has to match ScanHueName() exactly; a name missing here would count as saturated
  // but belong to no band.
  const char* const kHueNames[] = {"Red", "Orange", "Yellow", "Green", "Cyan", "Blue", "Purple", "Pink"};
  double saturated = 0;
  qint64 count = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
      const double luma = (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255.0;
      sum += luma;
      sumSquares += luma * luma;
      // Red against green and yellow against blue: any grey gives 0 for both, pure red gives 255
      // and 127.5.
      const double a = r - g, c = 0.5 * (r + g) - b;
      rg += a;
      rgSquares += a * a;
      yb += c;
      ybSquares += c * c;
      const QColor colour(r, g, b);
      // The hue of a greyish or very dark pixel is mostly noise, so it is left out of the bands.
      // (200, 180, 170) has saturation 38 and is skipped; (200, 100, 50) has 191 and hue 20, and
      // counts as Orange.
      if (colour.hsvSaturation() > 90 && colour.value() > 50) {
        const char* name = ScanHueName(colour.hsvHue());
        for (int i = 0; i < 8; ++i)
          if (qstrcmp(kHueNames[i], name) == 0) hues[size_t(i)] += 1;
        saturated += 1;
      }
      ++count;
    }
  }
  if (count == 0) return results;
  const double n = double(count);
  const double mean = sum / n;
  // The mean of the squares less the square of the mean. For an even picture rounding can make
  // this slightly negative, and the max keeps the root from becoming NaN. Half black and half
  // white gives 0.5 - 0.25, a spread of 0.5.
  const double spread = std::sqrt(std::max(0.0, sumSquares / n - mean * mean));
  const double rgMean = rg / n, ybMean = yb / n;
  const double rgSpread = std::sqrt(std::max(0.0, rgSquares / n - rgMean * rgMean));
  const double ybSpread = std::sqrt(std::max(0.0, ybSquares / n - ybMean * ybMean));
  // The mean term lets a picture of one strong colour count although nothing in it varies: all
  // pure red has no spread but gives 0.3 * 285 = 85.5, which is above kColorful.
  const double colourfulness = std::hypot(rgSpread, ybSpread) + 0.3 * std::hypot(rgMean, ybMean);
  // Scores grow with the distance past the threshold: a mean of 0.125 scores 0.5 as dark, and 0.86
  // scores 0.5 as bright.
  if (mean < kDarkMean) results.append(ScanResult("dark", "Dark", 1.0 - mean / kDarkMean));
  if (mean > kBrightMean) results.append(ScanResult("bright", "Bright", (mean - kBrightMean) / (1.0 - kBrightMean)));
  if (spread > kHighContrast) results.append(ScanResult("high_contrast", "High Contrast", std::min(1.0, spread * 2)));
  // Very dark and very bright pictures have little spread by nature and already have their own
  // keyword, so this one is for the middle range.
  if (spread < kLowContrast && mean >= kDarkMean && mean <= kBrightMean)
    results.append(ScanResult("low_contrast", "Low Contrast", 1.0 - spread / kLowContrast));
  if (colourfulness < kMonochrome) {
    results.append(ScanResult("black_and_white", "Black and White", 1.0 - colourfulness / kMonochrome));
  } else {
    if (colourfulness > kColorful)
      results.append(ScanResult("colorful", "Colorful", std::min(1.0, colourfulness / 110.0)));
    const auto most = std::max_element(hues.begin(), hues.end());
    const double share = saturated > 0 ? *most / saturated : 0;
    // The share is of saturated pixels, so a minimum part of the whole picture is needed as well.
    // Of 1000 pixels, 100 saturated ones name no colour even if all are red; with 200 of which 120
    // are red, the result is Red with 0.6.
    if (saturated > 0.15 * n && share >= kDominantShare) {
      const QString name = QString::fromLatin1(kHueNames[most - hues.begin()]);
      results.append(ScanResult(name.toLower(), name, share));
    }
  }
  return results;
}

QJsonArray BRScanForMetadataTask::placeResults(const QVPlaceIndex* places, double latitude, double longitude) {
  QJsonArray results;
  if (!places) return results;
  const QVPlaceIndex::Place place = places->lookup(latitude, longitude);
  if (!place.found()) return results;
  // Falls evenly with distance: a city at a quarter of the region radius scores 0.75.
  const double score = std::max(0.0, 1.0 - place.distanceKm / QVPlaceIndex::kRegionRadiusKm);
  QStringList seen;
  for (const QString& name : {place.city, place.state, place.country}) {
    // The name is also the id, by which scan() matches old results, so a city named like its state
    // is listed once.
    if (name.isEmpty() || seen.contains(name)) continue;
    seen << name;
    results.append(ScanResult(name, name, score));
  }
  return results;
}

QImage BRScanForMetadataTask::loadPreview(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  // The size is asked for before decoding, so that a large picture can be decoded straight to the
  // small size. Fitting into a square makes the later rotation irrelevant, and small pictures are
  // not enlarged.
  const QSize size = reader.size();
  if (size.isValid() && std::max(size.width(), size.height()) > kPreviewSide)
    reader.setScaledSize(size.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio));
  return reader.read();
}

int BRScanForMetadataTask::scan(QVExploreService* service, const QVExploreKey& key, const Steps& steps,
                                const QVPlaceIndex* places) {
  if (!service) return 1063;
  QVExploreBaseItem* item = nullptr;
  int rc = service->readCopy(key, QVExploreService::kReadMetadata, &item);
  if (rc != 0) return rc;
  auto* media = dynamic_cast<QVExploreMediaItem*>(item);
  if (!media || !QVExploreService::isPhotoAnalog(media->type())) {
    if (item) item->Release();
    return 1016;
  }
  QJsonObject record;
  QString path;
  {
    // Held just for copying, so the decoding and computing below run without the lock.
    QVExploreItemLocker lock(media);
    record = media->metadata();
    path = media->path().path();
  }
  QJsonObject found;
  if (steps.places) {
    // Without two numeric coordinates no entry is made, and the place results stored earlier stay.
    const QJsonValue latitude = record.value(QLatin1String("gpsLatitude"));
    const QJsonValue longitude = record.value(QLatin1String("gpsLongitude"));
    if (latitude.isDouble() && longitude.isDouble())
      found.insert(QLatin1String(kPlacesClassifier), placeResults(places, latitude.toDouble(), longitude.toDouble()));
  }
  if (steps.histogram) {
    const QImage picture = loadPreview(path);
    // A picture that cannot be read also leaves the earlier results alone, whereas an empty array
    // would replace them.
    if (!picture.isNull()) found.insert(QLatin1String(kHistogramClassifier), histogramResults(picture));
  }
  // Recognition of faces and objects: none in this build, so the steps find nothing.
  if (steps.faces) found.insert(QLatin1String(kFacesClassifier), QJsonArray());
  if (steps.objects) found.insert(QLatin1String(kObjectsClassifier), QJsonArray());
  // What the user hid before stays hidden; classifiers not run keep their results.
  const QLatin1String resultsKey(BRUndoCmdHideAIKeyword::kAIKeywordsKey);
  QJsonObject results = record.value(resultsKey).toObject();
  for (auto it = found.begin(); it != found.end(); ++it) {
    QJsonArray fresh = it.value().toArray();
    const QJsonArray before = results.value(it.key()).toArray();
    // Marks are matched by id: if "dark" was hidden and is found again it stays hidden, while an
    // id not seen before stays visible. An id that is not found this time is dropped together with
    // its mark.
    for (qsizetype i = 0; i < fresh.size(); ++i) {
      QJsonObject result = fresh.at(i).toObject();
      for (const QJsonValue& old : before)
        if (old.toObject().value(QLatin1String("id")) == result.value(QLatin1String("id")))
          result.insert(QLatin1String("visible"), old.toObject().value(QLatin1String("visible")).toBool(true));
      fresh.replace(i, result);
    }
    results.insert(it.key(), fresh);
  }
  record.insert(resultsKey, results);
  {
    QVExploreItemLocker lock(media);
    media->setMetadata(record);
  }
  rc = service->update(media, 0, QStringLiteral("keyword scan"));
  // The item is released whether or not the update succeeded.
  media->Release();
  return rc;
}

// Cancelling takes effect between photos; the one in progress is finished and stored. Codes 1016
// and 1007 are passed over without a log line, and step is called for failures too, so progress
// reaches the last index. Five keys with one that is not a photo give five calls and a return of
// 4.
int BRScanForMetadataTask::run(QVExploreService* service, const Steps& steps, const QVPlaceIndex* places,
                               const std::function<void(int)>& step) {
  int scanned = 0;
  for (int i = 0; i < fKeys.size() && !fCancelled; ++i) {
    const int rc = scan(service, fKeys.at(i), steps, places);
    if (rc == 0)
      ++scanned;
    else if (rc != 1016 && rc != 1007)
      QVLogUTF8("A photo could not be scanned for keywords (%d)\n", rc);
    if (step) step(i);
  }
  return scanned;
}
