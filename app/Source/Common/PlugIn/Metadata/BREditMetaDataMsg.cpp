// The field change's record in both directions.
#include "BREditMetaDataMsg.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include "BRUtils.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"

namespace {

// A comma-separated text as a list: punctuation and blanks beside a comma go with it, empty
// parts are dropped, each name once in first-seen order.
QStringList EditMetaDataSplitList(const QString& text) {
  static const QRegularExpression kComma(QStringLiteral("[\\W]*,[\\W]*"));
  QString joined = text;
  joined.replace(kComma, QStringLiteral(","));
  QStringList parts = joined.trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts);
  parts.removeDuplicates();
  return parts;
}

}  // namespace

BREditMetaDataMsg::BREditMetaDataMsg(BREditMetaDataType type, const QVariant& value) : fType(type), fValue(value) {}

BREditMetaDataMsg::BREditMetaDataMsg(BREditMetaDataType type, QVExploreMetadataProperties* record)
    : fType(type), fValue(getValueForMetaDataType(type, record)) {}

BREditMetaDataMsg::BREditMetaDataMsg(const BItemMetadataParams& params) {
  if (!params.label.isNull()) {
    fType = BREditMetaDataTypeLabel;
    fValue = params.label;
  }
  if (params.userFlag != -1) {
    fType = BREditMetaDataTypeUserFlag;
    fValue = int(BRUtils::convertUserFlag(BrowserItemUserFlag(params.userFlag)));
  }
  if (params.rating != QVExploreMetadataProperties::kInvalidRating) {
    fType = BREditMetaDataTypeRating;
    fValue = params.rating;
  }
}

BREditMetaDataMsg::BREditMetaDataMsg(const BREditMetaDataMsg& other)
    : fType(other.fType), fValue(other.fValue), fRecord(other.fRecord) {
  if (fRecord) fRecord->AddRef();
}

BREditMetaDataMsg& BREditMetaDataMsg::operator=(const BREditMetaDataMsg& other) {
  if (this == &other) return *this;
  if (other.fRecord) other.fRecord->AddRef();
  if (fRecord) fRecord->Release();
  fType = other.fType;
  fValue = other.fValue;
  fRecord = other.fRecord;
  return *this;
}

BREditMetaDataMsg::~BREditMetaDataMsg() {
  if (fRecord) fRecord->Release();
}

QVExploreMetadataProperties* BREditMetaDataMsg::metaDataCopy() {
  if (!fRecord) fRecord = createMetaDataProperties(fType, fValue);
  fRecord->AddRef();
  return fRecord;
}

QVExploreMetadataProperties* BREditMetaDataMsg::createMetaDataProperties(BREditMetaDataType type,
                                                                         const QVariant& value) {
  auto* record = new QVExploreMetadataProperties();
  switch (type) {
    case BREditMetaDataTypeCreator: {
      const QStringList names = EditMetaDataSplitList(value.toString());
      record->setArtists(names, true);
      break;
    }
    case BREditMetaDataTypeDescription:
      record->setDescription(value.toString());
      break;
    case BREditMetaDataTypeTitle:
      record->setTitle(value.toString());
      break;
    case BREditMetaDataTypeRating:
      record->setRating(value.toInt());
      break;
    case BREditMetaDataTypeLabel:
      if (value.toString().isEmpty())
        record->setLabelToNull();
      else
        record->setLabel(value.toString());
      break;
    case BREditMetaDataTypeUserFlag:
      record->setUserFlag(value.toInt());
      break;
    case BREditMetaDataTypeCaptureDate:
    case BREditMetaDataTypeCaptureDateAlias:
      record->setCaptureDate(value.toDateTime(), value.toDateTime().isValid());
      break;
    default:
      break;
  }
  return record;
}

QVariant BREditMetaDataMsg::getValueForMetaDataType(BREditMetaDataType type, QVExploreMetadataProperties* record) {
  if (!record) return QVariant();
  QVExploreMetadataLocker lock(record);
  switch (type) {
    case BREditMetaDataTypeCreator:
      return record->artists();
    case BREditMetaDataTypeDescription:
      return record->description();
    case BREditMetaDataTypeTitle:
      return record->title();
    case BREditMetaDataTypeRating:
      return record->rating();
    case BREditMetaDataTypeLabel:
      return record->label();
    case BREditMetaDataTypeUserFlag:
      return record->userFlag();
    case BREditMetaDataTypeCaptureDate:
    case BREditMetaDataTypeCaptureDateAlias:
      return record->captureDate();
    default:
      return QVariant();
  }
}

QVExploreMetadataProperties* BREditMetaDataMsg::itemRecordCopy(QVExploreMediaItem* media) {
  QVExploreItemLocker itemLock(media);
  QVExploreMetadataProperties* record = media->markedMetadataCopy();
  QVExploreMetadataLocker lock(record);
  if (media->captureDate().isValid()) record->setCaptureDate(media->captureDate());
  return record;
}

QVExploreMetadataProperties* BREditMetaDataMsg::itemRecordCopy(QVExploreService* service, const QVExploreKey& key,
                                                               int* rc) {
  *rc = 0;
  if (!service) {
    *rc = 1063;
    return nullptr;
  }
  QVExploreBaseItem* item = nullptr;
  *rc = service->readCopy(key, QVExploreService::kReadMetadata, &item);
  QVExploreMetadataProperties* record = nullptr;
  if (item && (QVExploreService::isPhotoAnalog(item->type()) || QVExploreService::isVideoAnalog(item->type())))
    record = itemRecordCopy(static_cast<QVExploreMediaItem*>(item));
  if (item) item->Release();
  return record;
}
