// A photo's metadata read again from its file (Photo > Read Metadata From Photo): the file's
// fields replace the catalogue's, except the catalogue's own keywords, rating, flag and label.
#include "BRReadMetadataFromFile.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVExploreVersion.h"
#include "QVLog.h"

namespace {

// What the catalogue keeps of its own across a read.
struct ReadKept {
  int32_t rating = 0;
  int32_t label = 0;
  int32_t userFlags = 0;
  QStringList carried;
  QJsonObject lists;  // the record's "keywords" and "hierarchicalKeywords" (absent: absent)
};

const char* const kReadListKeys[] = {"keywords", "hierarchicalKeywords"};

int ReadMedia(QVExploreService* service, const QVExploreKey& key, QVExploreMediaItem** out) {
  QVExploreBaseItem* item = nullptr;
  const int rc = service->readCopy(key, QVExploreService::kReadMetadata, &item);
  if (rc != 0) return rc;
  auto* media = dynamic_cast<QVExploreMediaItem*>(item);
  if (!media) {
    if (item) item->Release();
    return 1016;
  }
  *out = media;
  return 0;
}

}  // namespace

int BRReadMetadataFromFile::read(QVExploreService* service, const QVQtPath& path) {
  if (!service) return 1063;
  QVExploreKey key;
  int rc = service->keyFromPath(path, &key);
  QVExploreMediaItem* media = nullptr;
  if (rc == 0) rc = ReadMedia(service, key, &media);
  if (rc != 0) return rc;
  ReadKept kept;
  {
    QVExploreItemLocker lock(media);
    kept.rating = media->rating();
    kept.label = media->label();
    kept.userFlags = media->userFlags();
    const QJsonObject record = media->metadata();
    for (const char* name : kReadListKeys)
      if (record.contains(QLatin1String(name)))
        kept.lists.insert(QLatin1String(name), record.value(QLatin1String(name)));
  }
  media->Release();
  media = nullptr;
  rc = service->keywordsOf(key, &kept.carried);
  if (rc != 0) return rc;

  QVExploreKey readKey;
  rc = service->readFileMetadataSync(path, &readKey);
  if (rc != 0) return rc;
  // What the file said, before the catalogue's own is put back: its versions take it too.
  QJsonObject fromFile;
  if (ReadMedia(service, key, &media) == 0) {
    {
      QVExploreItemLocker lock(media);
      fromFile = media->metadata();
    }
    media->Release();
    media = nullptr;
  }

  // The catalogue's own again: its marks and its record's keyword lists in one update, then
  // the keywords the photo carries.
  rc = ReadMedia(service, key, &media);
  if (rc == 0) {
    {
      QVExploreItemLocker lock(media);
      media->setRating(kept.rating);
      media->setLabel(kept.label);
      media->setUserFlags(kept.userFlags);
      QJsonObject record = media->metadata();
      for (const char* name : kReadListKeys) {
        const QLatin1String field(name);
        if (kept.lists.contains(field))
          record.insert(field, kept.lists.value(field));
        else
          record.remove(field);
      }
      media->setMetadata(record);
    }
    rc = service->update(media, 0, QStringLiteral("read metadata"));
    media->Release();
  }
  if (rc == 0) rc = service->restoreKeywords({{key, kept.carried}}, {}, {}, QStringLiteral("read metadata"));
  if (rc != 0) QVLogUTF8("A photo's own keywords and marks could not be put back after reading its file (%d)\n", rc);
  if (rc == 0 && !fromFile.isEmpty()) rc = followVersions(service, key, fromFile);
  return rc;
}

int BRReadMetadataFromFile::followVersions(QVExploreService* service, const QVExploreKey& photo,
                                           const QJsonObject& fromFile) {
  if (!service) return 1063;
  QList<QVExploreKey> children;
  int rc = service->getChildren(photo, &children);
  if (rc != 0) return rc == 1016 ? 0 : rc;
  // A version keeps its own marks (they are its own choice, as the photo's are).
  QJsonObject fields = fromFile;
  for (const char* own : {"rating", "label", "userFlag"}) fields.remove(QLatin1String(own));
  QVRef<QVExploreMetadataProperties> file(new QVExploreMetadataProperties());
  file->fromJson(fields);
  for (const QVExploreKey& child : std::as_const(children)) {
    QVExploreBaseItem* item = nullptr;
    if ((rc = service->readCopy(child, QVExploreService::kReadMetadata, &item)) != 0) return rc;
    QVRef<QVExploreBaseItem> held(item);
    auto* version = dynamic_cast<QVExploreVersion*>(item);
    if (!version) continue;
    {
      QVExploreItemLocker lock(version);
      QVRef<QVExploreMetadataProperties> record(version->metadataCopy());
      if (!record) record = QVRef<QVExploreMetadataProperties>(new QVExploreMetadataProperties());
      record->mergeLocked(file.get(), false, false);
      QVExploreMetadataLocker recordLock(record.get());
      version->setMetadata(record->toJson(true));
    }
    if ((rc = service->update(version, 0, QStringLiteral("read metadata"))) != 0) return rc;
  }
  return 0;
}
