// The key of one catalogue item: which catalogue it comes from and its identifier. Invalid
// by default. Keys travel in a data stream, as a variant and as JSON; every form carries a version.
#pragma once

#include <QDataStream>
#include <QHashFunctions>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QUuid>
#include <QVariant>

// A key of origin 1 (the catalogue) holds the item's stored identifier; a key of origin 2 (the
// sync service) holds its remote identifier text and is never looked up in the catalogue.
//
// Stream form (version 2): quint8 version, quint8 origin, 16 bytes of GUID (the open
// catalogue's; the null GUID for origin 2, whose keys name no item of a catalogue), a qint64
// identifier (big-endian), then for origin 2 a quint16 length and that many bytes of UTF-8 text
// (the remote identifier). A form whose GUID is not the one it should carry reads back as the
// invalid key. A form of version 1 (ten bytes, keys of one run) is consumed and reads back as the
// invalid key, so that a list of keys goes on past it; any other version, or bytes cut short,
// sets the stream's status. Variant form: a byte array of the stream form. JSON form:
// {"v": 2, "origin", "id" (text), "guid"}, with "remote" instead of "guid" for origin 2.
class QVExploreKey {
 public:
  static constexpr quint8 kFormVersion = 2;
  static constexpr quint8 kOriginCatalogue = 1;
  static constexpr quint8 kOriginSync = 2;
  // The longest remote identifier a form carries, in UTF-8 bytes.
  static constexpr int kMaxRemoteBytes = 1024;

  QVExploreKey() = default;
  QVExploreKey(quint8 origin, qint64 identifier) : fOrigin(origin), fIdentifier(identifier) {}
  QVExploreKey(quint8 origin, const QString& remote) : fOrigin(origin), fRemote(remote) {}

  // A key names an item when its origin is set and so is its identifier (> 0) or, for origin 2,
  // its remote identifier.
  bool isValid() const { return fOrigin != 0 && (fIdentifier > 0 || (fOrigin == kOriginSync && !fRemote.isEmpty())); }
  quint8 origin() const { return fOrigin; }
  qint64 identifier() const { return fIdentifier; }
  QString remoteIdentifier() const { return fRemote; }

  // True when equal.
  bool compare(const QVExploreKey& other) const { return *this == other; }
  void clear() { *this = QVExploreKey(); }
  void set(quint8 origin, qint64 identifier) { *this = QVExploreKey(origin, identifier); }
  void set(quint8 origin, const QString& remote) { *this = QVExploreKey(origin, remote); }
  // For logs: "origin:identifier" ("-" for the invalid key).
  QString show() const;

  QVariant toVariant() const;
  // The key of a variant made by toVariant; the invalid key for anything else.
  static QVExploreKey fromVariant(const QVariant& variant);
  QJsonObject toJsonObject() const;
  // The key of an object made by toJsonObject; the invalid key for anything else.
  static QVExploreKey fromJson(const QJsonObject& object);

  // The GUID of the open catalogue, which the forms carry and are checked against (the null
  // GUID while none is open). Set by the catalogue service. Any thread.
  static void setCatalogueGuid(const QUuid& guid);
  static QUuid catalogueGuid();

  bool operator==(const QVExploreKey& other) const {
    return fOrigin == other.fOrigin && fIdentifier == other.fIdentifier && fRemote == other.fRemote;
  }
  bool operator!=(const QVExploreKey& other) const { return !(*this == other); }
  bool operator<(const QVExploreKey& other) const;

 private:
  friend QDataStream& operator<<(QDataStream& stream, const QVExploreKey& key);
  friend QDataStream& operator>>(QDataStream& stream, QVExploreKey& key);

  quint8 fOrigin = 0;
  qint64 fIdentifier = 0;
  QString fRemote;
};

QDataStream& operator<<(QDataStream& stream, const QVExploreKey& key);
QDataStream& operator>>(QDataStream& stream, QVExploreKey& key);
size_t qHash(const QVExploreKey& key, size_t seed = 0) noexcept;

Q_DECLARE_METATYPE(QVExploreKey)
