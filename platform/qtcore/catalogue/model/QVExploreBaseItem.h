// A catalogue item as the service lends it: a counted copy whose fields are read and written
// under its QVExploreItemLocker, and written back only through QVExploreService::update.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <mutex>

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

// The kinds of item (item.type in the catalogue).
enum ExploreItemType : int32_t {
  kExploreItemNone = 0,
  kExploreItemFolder = 1,
  kExploreItemPhoto = 2,
  kExploreItemAlbum = 3,
  kExploreItemFile = 4,  // a path a key was asked for, not catalogued
  kExploreItemVersion = 6,
  kExploreItemVideo = 7,
  kExploreItemSmartAlbum = 8,
};

class QVExploreBaseItem : public CBaseCore {
 public:
  int32_t type() const { return fType; }
  QVExploreKey key() const { return fKey; }
  void setKey(const QVExploreKey& key) { fKey = key; }
  QVExploreKey parentKey() const { return fParentKey; }
  void setParentKey(const QVExploreKey& key) { fParentKey = key; }
  // The item's lasting identifier (a UUID text), the same across renames and upgrades.
  QString guid() const { return fGuid; }
  void setGuid(const QString& guid) { fGuid = guid; }
  QVQtPath path() const { return fPath; }
  void setPath(const QVQtPath& path) { fPath = path; }
  QString name() const { return fName; }
  void setName(const QString& name) { fName = name; }

  // Stands for content the sync service holds (a sync proxy).
  bool isVirtual() const { return fVirtual; }
  void setVirtual(bool value) { fVirtual = value; }
  // Marked removed (its file is gone); read only with flag 0x80.
  bool isRemoved() const { return fRemoved; }
  void setRemoved(bool value) { fRemoved = value; }
  // Whether its file was on the disk when last looked for (an album's check of its members sets
  // it); an item whose file is missing stays listed.
  bool exists() const { return !fMissing; }
  void setExists(bool value) { fMissing = !value; }
  // The sync service's device the item comes from (its client GUID, empty for this machine's
  // own items) and whether it is one of that device's published roots; read from the sync
  // connection, never stored.
  QString devivIzuvaraClientGuid() const { return fDevivIzuvaraClientGuid; }
  void setDevivIzuvaraClientGuid(const QString& guid) { fDevivIzuvaraClientGuid = guid; }
  bool isDevivIzuvaraRoot() const { return fDevivIzuvaraRoot; }
  void setDevivIzuvaraRoot(bool value) { fDevivIzuvaraRoot = value; }
  int32_t syncState() const { return fSyncState; }  // 4: synced
  void setSyncState(int32_t value) { fSyncState = value; }
  int32_t syncPolicy() const { return fSyncPolicy; }
  void setSyncPolicy(int32_t value) { fSyncPolicy = value; }
  int32_t sortType() const { return fSortType; }
  void setSortType(int32_t value) { fSortType = value; }
  bool sortAscending() const { return fSortAscending; }
  void setSortAscending(bool value) { fSortAscending = value; }
  bool sortFoldersOnTop() const { return fSortFoldersOnTop; }
  void setSortFoldersOnTop(bool value) { fSortFoldersOnTop = value; }
  // The item's revision: one more with every stored change.
  int64_t revision() const { return fRevision; }
  void setRevision(int64_t value) { fRevision = value; }
  QDateTime addedAt() const { return fAddedAt; }
  void setAddedAt(const QDateTime& value) { fAddedAt = value; }
  QDateTime changedAt() const { return fChangedAt; }
  void setChangedAt(const QDateTime& value) { fChangedAt = value; }

  // The per-item lock QVExploreItemLocker takes.
  std::recursive_mutex& itemMutex() const { return fMutex; }

 protected:
  explicit QVExploreBaseItem(int32_t type) : fType(type) {}
  ~QVExploreBaseItem() override = default;
  void setType(int32_t type) { fType = type; }

 private:
  int32_t fType;
  QVExploreKey fKey;
  QVExploreKey fParentKey;
  QString fGuid;
  QVQtPath fPath;
  QString fName;
  bool fVirtual = false;
  bool fRemoved = false;
  bool fMissing = false;
  QString fDevivIzuvaraClientGuid;
  bool fDevivIzuvaraRoot = false;
  int32_t fSyncState = 0;
  int32_t fSyncPolicy = 0;
  int32_t fSortType = 0;
  bool fSortAscending = true;
  bool fSortFoldersOnTop = true;
  int64_t fRevision = 0;
  QDateTime fAddedAt;
  QDateTime fChangedAt;
  mutable std::recursive_mutex fMutex;
};
