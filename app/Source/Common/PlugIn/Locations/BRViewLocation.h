// The browse view's location: what the browse module shows (a folder, an album, a smart album,
// an overview page, a sync item or client) with its catalogue key and path, reference counted;
// its JSON form (the browse state) and its XML property-list form (the last browsed location).
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

class QVExploreSmartAlbum2;

class BRViewLocation : public CBaseCore {
 public:
  // 0 nothing yet; 1 folder, 2 album, 3 smart album; the overviews of catalogued folders (4),
  // albums (5), local drives (6), cloud-storage sources (7) and sync devices (8); a container of
  // the sync service (9) and one sync client (10).
  enum Type : int32_t {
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

  // Empty: type 0, no key, no smart album, no name, no path.
  BRViewLocation() = default;
  BRViewLocation(Type type, const QVExploreKey& key, const QString& path) : fType(type), fKey(key), fPath(path) {}

  Type type() const { return Type(fType); }
  // The type as stored, any value a reader or a strategy wrote into it.
  int32_t rawType() const { return fType; }
  void setType(int32_t type) { fType = type; }
  QVExploreKey key() const { return fKey; }
  // The file-system path of a folder location (empty when it has none).
  QString path() const { return fPath.path(); }
  void setPath(const QVQtPath& path) { fPath = path; }
  // The smart album's name, read from the property list's "SmartAlbum" (never written back).
  QString smartAlbumName() const { return fSmartAlbumName; }
  bool isEmpty() const { return fType == kNone || !fKey.isValid(); }
  void set(Type type, const QVExploreKey& key, const QString& path);
  void clear() { set(kNone, QVExploreKey(), QString()); }

  // The held smart album goes; the key is kept; type 1 (2) when it is valid, else 0. Path and
  // name stay.
  void setFolder(const QVExploreKey& key);
  void setAlbum(const QVExploreKey& key);
  // The held smart album goes (for every type, 3 too); key and type stored as given.
  void setKey(const QVExploreKey& key, int32_t type);
  // Holds the album (a reference of its own, taken before the old one goes): type 3, or 0 for
  // null. Key, name and path stay.
  void setSmartAlbum(QVExploreSmartAlbum2* album);
  // A new reference to the held album, or null; with a name and no album held, the catalogue's
  // album of that name, which is then held.
  QVExploreSmartAlbum2* smartAlbumCopy();
  // The path of the key's catalogue item; empty when there is none (a failed read is logged,
  // a cancelled one not).
  QVQtPath lookupPath() const;
  // The location type of a key: 9 for a key of the sync service (the catalogue is not read),
  // else by the item's kind (folder 1, album 2, smart album 3, a sync item 9, others 0). 0, 1063
  // without a catalogue service, or the catalogue's code (type 0).
  static int makeTypeFromKey(const QVExploreKey& key, int32_t& type);

  // {"type"} and, when the key is valid, {"key"}. fromJson reads "type" (0 when missing or not a
  // number) and replaces the key only when the object has one; 0. An object of the form this
  // record had before ("tag", "version", "type", "key", "path") reads back whole.
  QJsonObject toJson() const;
  int fromJson(const QJsonObject& object);
  // The XML property list: "LocationType" always; "Path" for a folder with a path; "ExploreKey"
  // for types 1, 2, 3 and 9 with a valid key. Empty when it cannot be made (logged).
  QByteArray getData() const;
  // Reads a property list (entity declarations refused, its size capped): 0; 1002 when the bytes
  // cannot be wrapped; 1003 for anything else, logged once, the record unchanged. Absent keys
  // leave what they would set. Bytes of the form this record wrote before read back whole.
  int setData(const QByteArray& data);

 protected:
  ~BRViewLocation() override;

 private:
  int32_t fType = kNone;
  QVExploreKey fKey;
  QVExploreSmartAlbum2* fSmartAlbum = nullptr;
  QString fSmartAlbumName;
  QVQtPath fPath;
};
