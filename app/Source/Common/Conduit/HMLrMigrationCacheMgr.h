// The cache of develop settings a host catalogue application handed over with a photo: one entry
// folder per payload under "MigrationCache/Files", the index in "mapping.xml", thread-safe lookups.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <QByteArray>
#include <QMap>
#include <QObject>
#include <mutex>
#include <QString>
#include <QVariant>

#include "QVQtPath.h"

class LRDataPayload;

// The record of one entry: field name ("MetaFile", "RenderedFile") to absolute path.
typedef QMap<QByteArray, QByteArray> HMLrCacheRecord;

extern const char* const kHMLrMetaFile;
extern const char* const kHMLrRenderedFile;

class HMLrMigrationCacheMgr : public QObject {
 public:
  // Made on first use, initialised for the edition's product; never null.
  static HMLrMigrationCacheMgr* sharedInstance();

  // The folders below appDataFolder and the index from "mapping.xml"; the code of the last folder
  // creation (0 when both existed).
  int initialize(const QVQtPath& appDataFolder);
  // Makes the "Files" folder again and empties the index.
  int recreateCache();

  // Stores the payload (an XML or binary property list holding "crs") under the photo's path or a
  // version key. A key that is stored already keeps its entry. 0 or the failure's code.
  int setLrMetaDataForPhoto(CFDataRef payload, const QString& photoPath);
  int setLrMetaDataForPhoto(CFDataRef payload, const QVQtPath& photoPath) {
    return setLrMetaDataForPhoto(payload, photoPath.path());
  }
  int setLrMetaDataForPhotoVersion(CFDataRef payload, const QString& photoPath, const QString& versionKey);

  bool LrDataExists(const QByteArray& key) const;
  bool LrDataExists(const QString& key) const { return LrDataExists(key.toUtf8()); }
  bool LrDataExists(const QVQtPath& path) const { return !path.isEmpty() && LrDataExists(path.path()); }
  // Whether it holds any entry at all.
  bool empty() const;

  QVQtPath getMetaLrFile(const QByteArray& key) const;
  QVQtPath getMetaLrFile(const QString& key) const { return getMetaLrFile(key.toUtf8()); }
  QVQtPath getMetaLrFile(const QVQtPath& path) const { return getMetaLrFile(path.path()); }
  QVQtPath getRenderedLrFile(const QByteArray& key) const;
  QVQtPath getRenderedLrFile(const QString& key) const { return getRenderedLrFile(key.toUtf8()); }
  QVQtPath getRenderedLrFile(const QVQtPath& path) const { return getRenderedLrFile(path.path()); }
  HMLrCacheRecord getLrMetaDataforPhoto(const QByteArray& key) const;

  // The payload of the key's entry (the caller owns it), or null.
  LRDataPayload* createLrDataPayload(const QString& key) const;
  LRDataPayload* createLrDataPayload(const QVQtPath& path) const { return createLrDataPayload(path.path()); }
  static LRDataPayload* loadPayload(const QVQtPath& payloadFile);

  // Forgets the entry; with deleteFiles its payload and rendered copy go too (only files inside
  // the cache). 0.
  int deleteLrMetaDataForPhoto(const QByteArray& key, bool deleteFiles);
  int deleteLrMetaDataForPhoto(const QString& key, bool deleteFiles) {
    return deleteLrMetaDataForPhoto(key.toUtf8(), deleteFiles);
  }
  int deleteLrMetaDataForPhoto(const QVQtPath& path, bool deleteFiles) {
    return deleteLrMetaDataForPhoto(path.path(), deleteFiles);
  }
  // Removes every entry's files and folder, empties the index and deletes the migration log. 0.
  int clearCache();

  qint64 cacheSize() const;
  QString formattedCacheSize() const;
  const QString& filesFolder() const { return fFilesFolder; }
  const QString& logPath() const { return fLogPath; }
  void printToDebug() const;

  // Tests of the cache's users: an entry without files under an identifier or a path.
  void addForTesting(const QString& key);
  void addForTesting(const QVQtPath& path) { addForTesting(path.path()); }
  void clearForTesting();

  // The bounds of reading "mapping.xml": bytes read and entries kept.
  static constexpr qint64 kMaxMappingBytes = 8 * 1024 * 1024;
  static constexpr int kMaxEntries = 50000;
  // A rendered copy larger than this is not taken into the cache.
  static constexpr qint64 kMaxRenderedBytes = 2LL * 1024 * 1024 * 1024;

 private:
  int storePayload(CFDataRef payload, const QString& photoPath, const QByteArray& key);
  void loadArchive();
  void saveArchive() const;
  bool insideCache(const QString& path) const;

  QMap<QByteArray, HMLrCacheRecord> fIndex;
  // One lock for readers and writers, taken again by the same thread (Qt's recursive read-write lock is
  // opaque to the thread checker, which takes its unlocks for unlocks of a free lock).
  mutable std::recursive_mutex fLock;
  QString fFilesFolder;
  QString fLogPath;
};

// The bytes of a folder's files, its sub-folders' included (hidden ones too).
qint64 dirSize(const QString& folder);
// "%0 %1": the count in the largest unit below 1024 ("Bytes" to "PB"), two decimals.
QString formatSize(qint64 bytes);
// A property-list value as a QVariant (strings, numbers, booleans, arrays, dictionaries).
QVariant qtValue(CFTypeRef value);
// The dictionary's entries, converted, into map (replacing keys already there).
void convertCfDictionaryToQMap(CFDictionaryRef dictionary, QVariantMap* map);
