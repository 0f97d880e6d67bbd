// The browse view's location: what kind of container is shown (folder, album, smart album,
// search) and its catalogue key, reference counted; stored in the settings as bytes of its own form.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <atomic>

#include "QVExploreKey.h"

class BRViewLocation {
 public:
  // 0 nothing yet; 1 folder, 2 album, 3 smart album; the overviews of catalogued folders (4),
  // albums (5), local drives (6), cloud-storage sources (7) and sync devices (8); a container of
  // the sync service (9) and one sync client (10).
  enum Type {
    kNone = 0,
    kFolder = 1,
    kAlbum = 2,
    kSmartAlbum = 3,
    kCatalogs = 4,
    kAlbums = 5,
    kDrives = 6,
    kCloudSources = 7,
    kDevivIzuvaraDevices = 8,
    kDevivIzuvara = 9,
    kDevivIzuvaraClient = 10
  };

  BRViewLocation() = default;
  BRViewLocation(Type type, const QVExploreKey& key, const QString& path) : fType(type), fKey(key), fPath(path) {}
  void AddRef() { fRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (fRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  Type type() const { return fType; }
  QVExploreKey key() const { return fKey; }
  // The catalogue path of the key when the location was set (empty when it had none).
  QString path() const { return fPath; }
  bool isEmpty() const { return fType == kNone || !fKey.isValid(); }
  void set(Type type, const QVExploreKey& key, const QString& path);
  void clear() { set(kNone, QVExploreKey(), QString()); }

  // The stored form: a tag, a version, the type, the key and the path. Bytes this form cannot
  // read (older stores, damaged values) give an empty location.
  QByteArray getData() const;
  void setData(const QByteArray& data);
  // The same form as a JSON object (empty for an empty location), as the browse state keeps it;
  // fromJson: 0, or 1005 for an object this form cannot read (the location is then empty).
  QJsonObject toJson() const;
  int fromJson(const QJsonObject& object);

 private:
  ~BRViewLocation() = default;
  std::atomic<int> fRefs{1};
  Type fType = kNone;
  QVExploreKey fKey;
  QString fPath;
};
