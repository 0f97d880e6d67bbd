// The info tab for a catalogued photo or video: its stored record and metadata properties,
// the sync origin, and its settings list.
#include <QCoreApplication>
#include <QLocale>

#include <cmath>

#include "BRUtils.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMInfoNavigator.h"
#include "QVExploreBaseItem.h"
#include "QVExploreKey.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVExploreVideo.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "ZarvoInfoNavigator.h"

namespace {

QString CatalogTr(const char* text) { return QCoreApplication::translate("HMInfoNavigator", text); }

void CatalogLog(int code) {
  if (code != 0 && code != 1007) QVLogEvent(code, __FILE__, __LINE__);
}

// The catalogue keeps exposure values as numbers: their texts in the user's locale.
QString CatalogFocalLength(double value) { return QLocale().toString(value, 'g', 4) + QStringLiteral(" mm"); }

QString CatalogExposure(double value) {
  const QString number = QLocale().toString(value, 'f', 1);
  return (value > 0 ? QStringLiteral("+") : QString()) + number + QStringLiteral(" EV");
}

QString CatalogDuration(int64_t milliseconds) {
  const int64_t seconds = milliseconds / 1000;
  return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString HMInfoNavigator::makeCloudStatus(QVExploreBaseItem* item) {
  if (!item) return QString();
  // The catalogue holds the originals of this machine only: no item is the sync service's
  // preview of another device's photo.
  return item->type() == kExploreItemVersion ? CatalogTr("Version") : CatalogTr("Original Photo");
}

void HMInfoNavigator::loadDisplaySettings(const QVExploreKey& key, ZarvoInfoNavigator* widget) {
  QString guid;
  int code = QVExploreService::sharedInstance()->guidForKey(key, &guid);
  if (code != 0) {
    CatalogLog(code);
    return;
  }
  QVNDSettingRecord* record = nullptr;
  code = QVNDService::getSettingForPhotoCopy(guid, HMConstants::kQVKTZPluginIDProcess, &record);
  const QVRef<QVNDSettingRecord> held(record);
  if (code != 0) {
    CatalogLog(code);
    return;
  }
  if (held && !held->data().isEmpty()) {
    // A settings archive needs the edit-stack model to become a list; until it exists the
    // list stays as it was.
    CatalogLog(1025);
    return;
  }
  setDisplaySettings(nullptr, widget);
}

void HMInfoNavigator::loadInfoNavigator(const QVExploreKey& key, ZarvoInfoNavigator* widget, bool) {
  if (!widget) return;
  widget->clear();
  if (!QVExploreService::sRunning.load() || QVExploreService::sAboutToShutdown.load()) return;
  QVExploreBaseItem* read = nullptr;
  const int code = QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadMetadata, &read);
  const QVRef<QVExploreBaseItem> item(read);
  CatalogLog(code);
  if (!item) return;
  InfoNavigatorData data;
  data.fileName = item->name().isEmpty() ? item->path().filename() : item->name();
  auto* media = dynamic_cast<QVExploreMediaItem*>(item.get());
  // The marks as the catalogue keeps them (a rating typed a moment ago), not the file's record.
  const QVRef<QVExploreMetadataProperties> properties(media ? media->markedMetadataCopy() : nullptr);
  if (properties) {
    data.cameraMake = properties->make();
    data.cameraModel = properties->model();
    data.lens = properties->lens();
    if (properties->hasIso()) data.iso = QString::number(properties->iso());
    if (properties->hasFocalLength()) data.focalLength = CatalogFocalLength(properties->focalLength());
    if (properties->hasShutter()) data.shutterSpeed = BRUtils::formatShutterSpeed(properties->shutter());
    if (properties->hasAperture()) data.aperture = BRUtils::formatAperture(properties->aperture());
    if (properties->hasGPSLatitude() && properties->hasGPSLongitude())
      data.location = QStringLiteral("%1, %2").arg(properties->gpsLatitude()).arg(properties->gpsLongitude());
    if (HMHostConfig::sharedInstance()->supportsChangingMetadataFromInfoPane()) {
      data.rating = properties->hasRating() ? properties->rating() : 0;
      data.colorLabel = properties->label();
      data.userFlag = properties->userFlag();
      data.hasRating = data.hasColorLabel = data.hasUserFlag = true;
    } else {
      data.showUserMetadata = false;
    }
    auto* video = dynamic_cast<QVExploreVideo*>(item.get());
    if (QVExploreService::isVideoAnalog(item->type()) && video)
      data.exposure = CatalogDuration(video->durationMs());
    else if (properties->hasExposureBias())
      data.exposure = CatalogExposure(properties->exposureBias());
    data.captureDateTime = properties->captureDate();
    data.fileSize = formatFileSize(long(media->fileSize()));
    data.cloudStatus = makeCloudStatus(item.get());
    data.hasCloudStatus = true;
    data.dimensions = makePixelsAndResolution(properties->width(), properties->height());
  }
  setInfoNavigator(data, widget);
  loadDisplaySettings(key, widget);
}
