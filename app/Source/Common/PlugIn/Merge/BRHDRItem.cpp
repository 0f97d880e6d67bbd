// One photo of an HDR bracket: its facts from the catalogue and its save path.
#include "BRHDRItem.h"

#include <QRegularExpression>

#include "BRUtils.h"
#include "HMSettings.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtPathUtils.h"

BRHDRItem::~BRHDRItem() {
  setPhoto(nullptr);
  setMetaProperties(nullptr);
}

void BRHDRItem::setPhoto(QVExplorePhoto* photo) {
  if (photo) photo->AddRef();
  if (fPhoto) fPhoto->Release();
  fPhoto = photo;
}

void BRHDRItem::setMetaProperties(QVExploreMetadataProperties* metadata) {
  if (metadata) metadata->AddRef();
  if (fMetadata) fMetadata->Release();
  fMetadata = metadata;
}

float BRHDRItem::numberFromQString(const QString& text) {
  float value = 0;
  BRUtils::qStringToFloat(text, value);
  return value;
}

void BRHDRItem::parseShutterSpeedValue() {
  if (fShutterText.isEmpty()) return;
  const QStringList parts = fShutterText.split(QLatin1Char('/'), Qt::KeepEmptyParts);
  fShutterSeconds = parts.size() == 1 ? numberFromQString(parts[0])
                                      : numberFromQString(parts[0]) / numberFromQString(parts[1]);
}

int BRHDRItem::load(QVExploreService* service, const QVExploreKey& key) {
  fKey = key;
  if (!service) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  QVExploreBaseItem* read = nullptr;
  int result = service->readCopy(key, QVExploreService::kReadMetadata, &read, nullptr);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  if (!read) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  QVRef<QVExploreBaseItem> item(read);
  auto* photo = dynamic_cast<QVExplorePhoto*>(read);
  int32_t rawTier = 0;
  {
    QVExploreItemLocker lock(read);
    fPath = read->path();
    fSuffix = fPath.suffix().toLower();
    if (photo) rawTier = photo->rawTier();
  }
  if (!photo) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  setPhoto(photo);
  QVRef<QVExploreMetadataProperties> metadata(photo->metadataCopy());
  setMetaProperties(metadata.get());
  if (fMetadata) {
    {
      QVExploreMetadataLocker lock(fMetadata);
      fCameraMake = fMetadata->make();
      fCameraModel = fMetadata->model();
      fOrientation = fMetadata->orientation() == 0 ? 1 : fMetadata->orientation();
      fIsoText = fMetadata->hasIso() ? QString::number(fMetadata->iso()) : QString();
      fFocalLength = fMetadata->hasFocalLength() ? QString::number(fMetadata->focalLength()) : QString();
      fMetadataWidth = fMetadata->width();
      fMetadataHeight = fMetadata->height();
      fShutterText = fMetadata->hasShutter() ? BRUtils::formatShutterSpeed(fMetadata->shutter()) : QString();
      fAperture = fMetadata->hasAperture() ? static_cast<float>(fMetadata->aperture()) : 0.f;
    }
    parseShutterSpeedValue();
    fExposure = BRExposureValueData();
    fExposure.shutterText = fShutterText;
    fExposure.aperture = fAperture;
    fExposure.isoText = fIsoText;
    // A photo whose exposure cannot be read keeps exposure value 0 and still takes part.
    const BRExposureValueCalculator calculator;
    calculator.parseExposureValueData(fExposure);
    calculator.calcExposureValue(fExposure);
  } else {
    fOrientation = 1;
  }
  fIsRaw = rawTier == 1;
  return 0;
}

bool BRHDRItem::valid() const { return !fSuffix.isEmpty() && !fPath.isQVPhoto(); }

bool BRHDRItem::canUseItem(const BRHDRItem* other) const {
  if (!other) return false;
  return fCameraMake.compare(other->fCameraMake, Qt::CaseInsensitive) == 0 &&
         fCameraModel.compare(other->fCameraModel, Qt::CaseInsensitive) == 0 &&
         fFocalLength.compare(other->fFocalLength, Qt::CaseInsensitive) == 0 && fOrientation == other->fOrientation &&
         fMetadataWidth == other->fMetadataWidth && fMetadataHeight == other->fMetadataHeight &&
         fSuffix == other->fSuffix;
}

QVQtPath BRHDRItem::savePath(bool besideSource) {
  if (!fSavePath.isEmpty()) return fSavePath;
  QVQtPath folder = fPath.pathOnly();
  if (!besideSource && QVProcessGetSandboxed()) folder = HMSettings::sharedInstance()->intermediateFileTempFolder();
  const QString name = QStringLiteral("%1_HDR.qvphoto").arg(fPath.baseName());
  QVQtPath path = folder;
  path.append(name, false);
  if (path.exists()) path = QVQtPathUtils::createPathWithUniqueName(folder, name, true);
  fSavePath = path;
  return fSavePath;
}
