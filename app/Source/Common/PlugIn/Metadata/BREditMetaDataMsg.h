// One metadata field change of the browse module: which field and its new value, turned into a
// sparse catalogue record with only that field set, and the field's value read back out of one.
#pragma once

#include <QVariant>

#include "BItemMetadataParams.h"
#include "BREditMetaDataType.h"

class QVExploreKey;
class QVExploreMediaItem;
class QVExploreMetadataProperties;
class QVExploreService;

class BREditMetaDataMsg {
 public:
  BREditMetaDataMsg() = default;
  BREditMetaDataMsg(BREditMetaDataType type, const QVariant& value);
  // The field's current value in record (the value a change of it replaces).
  BREditMetaDataMsg(BREditMetaDataType type, QVExploreMetadataProperties* record);
  // A quick edit of a cell: the label, then the flag (as the catalogue's flag), then the rating,
  // each present one replacing the one before.
  explicit BREditMetaDataMsg(const BItemMetadataParams& params);
  BREditMetaDataMsg(const BREditMetaDataMsg& other);
  BREditMetaDataMsg& operator=(const BREditMetaDataMsg& other);
  virtual ~BREditMetaDataMsg();

  BREditMetaDataType metaDataType() const { return fType; }
  QVariant value() const { return fValue; }
  // The record of the change, one reference for the caller (made once, then shared).
  QVExploreMetadataProperties* metaDataCopy();

  // A new record (one reference for the caller) holding only the type's field; empty for a type
  // this catalogue's record has no field for.
  static QVExploreMetadataProperties* createMetaDataProperties(BREditMetaDataType type, const QVariant& value);
  // The type's field of record under its lock; null for a null record, a type without a field or
  // a field the record does not hold.
  static QVariant getValueForMetaDataType(BREditMetaDataType type, QVExploreMetadataProperties* record);
  // Takes the type's field out of record (not present, under its lock): what putting back a
  // field the photo did not hold does.
  static void clearField(BREditMetaDataType type, QVExploreMetadataProperties* record);
  // The record an edit of a photo starts from: the photo's record with its marks and capture date
  // as the catalogue keeps them on the item (the record holds what the file said when read).
  // One reference for the caller.
  static QVExploreMetadataProperties* itemRecordCopy(QVExploreMediaItem* media);
  // The same read from the catalogue; null (rc set) for a key that is no photo or video.
  static QVExploreMetadataProperties* itemRecordCopy(QVExploreService* service, const QVExploreKey& key, int* rc);

 private:
  BREditMetaDataType fType = BREditMetaDataTypeNone;
  QVariant fValue;
  QVExploreMetadataProperties* fRecord = nullptr;
};
