// What photos, versions and videos share: their file on disk, its dates and size, the user's
// rating, label and flags, the picture's size, and the metadata record when read with it.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>

#include "QVExploreBaseItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVQtBrowseUtils.h"

class QVExploreMediaItem : public QVExploreBaseItem {
 public:
  int64_t fileSize() const { return fFileSize; }
  void setFileSize(int64_t value) { fFileSize = value; }
  // The file's modification time, seconds since 1970 (UTC).
  int64_t modifiedTime() const { return fModified; }
  void setModifiedTime(int64_t value) { fModified = value; }
  // The capture time's wall clock as it was read (no zone); invalid when unknown.
  QDateTime captureDate() const { return fCapture; }
  void setCaptureDate(const QDateTime& value) { fCapture = value; }
  QDateTime editDate() const { return fEdit; }
  void setEditDate(const QDateTime& value) { fEdit = value; }
  int32_t rating() const { return fRating; }  // 0 to 5
  void setRating(int32_t value) { fRating = value; }
  int32_t label() const { return fLabel; }  // colour label, 0 none
  void setLabel(int32_t value) { fLabel = value; }
  int32_t userFlags() const { return fUserFlags; }  // like/dislike and the user's flags
  void setUserFlags(int32_t value) { fUserFlags = value; }
  int32_t width() const { return fWidth; }
  int32_t height() const { return fHeight; }
  void setSize(int32_t width, int32_t height) {
    fWidth = width;
    fHeight = height;
  }
  int32_t orientation() const { return fOrientation; }
  void setOrientation(int32_t value) { fOrientation = value; }
  // Set on a file that made the application crash while it was being decoded.
  bool isBadFile() const { return fBadFile; }
  void setBadFile(bool value) { fBadFile = value; }
  // Camera ("make model"), lens, and the exposure as read.
  QString camera() const { return fCamera; }
  void setCamera(const QString& value) { fCamera = value; }
  QString lens() const { return fLens; }
  void setLens(const QString& value) { fLens = value; }
  int32_t iso() const { return fIso; }
  void setIso(int32_t value) { fIso = value; }
  // The full metadata record, present only on items read with flag 0x10.
  bool hasMetadata() const { return fHasMetadata; }
  QJsonObject metadata() const { return fMetadata; }
  // The metadata record as a counted record with one reference for the caller; null when the
  // item was read without it.
  QVExploreMetadataProperties* metadataCopy() const {
    if (!fHasMetadata) return nullptr;
    auto* record = new QVExploreMetadataProperties();
    record->fromJson(fMetadata);
    return record;
  }
  // The metadata record (an empty one when the item was read without it) with the marks as the
  // catalogue keeps them: the item's own rating, label and like flag, not what the file's record
  // said when it was read. One reference for the caller.
  QVExploreMetadataProperties* markedMetadataCopy() const {
    QVExploreMetadataProperties* record = metadataCopy();
    if (!record) record = new QVExploreMetadataProperties();
    record->setRating(fRating);
    const QList<std::pair<QString, QString>> colors = QVQtBrowseUtils::supportedColorList();
    if (fLabel >= 1 && fLabel <= int(colors.size()))
      record->setLabel(colors.at(fLabel - 1).first);
    else
      record->setLabelToNull();
    record->setUserFlag(fUserFlags & 6);
    return record;
  }
  void setMetadata(const QJsonObject& value) {
    fMetadata = value;
    fHasMetadata = true;
  }

 protected:
  explicit QVExploreMediaItem(int32_t type) : QVExploreBaseItem(type) {}
  ~QVExploreMediaItem() override = default;

 private:
  int64_t fFileSize = 0;
  int64_t fModified = 0;
  QDateTime fCapture;
  QDateTime fEdit;
  int32_t fRating = 0;
  int32_t fLabel = 0;
  int32_t fUserFlags = 0;
  int32_t fWidth = 0;
  int32_t fHeight = 0;
  int32_t fOrientation = 1;
  bool fBadFile = false;
  QString fCamera;
  QString fLens;
  int32_t fIso = 0;
  bool fHasMetadata = false;
  QJsonObject fMetadata;
};
