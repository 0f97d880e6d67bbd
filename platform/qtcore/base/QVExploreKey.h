// The key of one catalogue item: which catalogue it comes from and its identifier. Invalid
// by default. Keys travel in a data stream and as a variant; both forms carry a version.
#pragma once

#include <QDataStream>
#include <QVariant>

// Stream form (version 1): quint8 version, quint8 origin, qint64 identifier. A read that
// meets another version or runs short sets the stream's status and leaves the key invalid.
// Variant form: a byte array of the same ten bytes (big-endian identifier).
class QVExploreKey {
 public:
  static constexpr quint8 kFormVersion = 1;

  QVExploreKey() = default;
  QVExploreKey(quint8 origin, qint64 identifier) : fOrigin(origin), fIdentifier(identifier) {}

  // A key names an item when both its origin and its identifier are set (identifier > 0).
  bool isValid() const { return fOrigin != 0 && fIdentifier > 0; }
  quint8 origin() const { return fOrigin; }
  qint64 identifier() const { return fIdentifier; }

  QVariant toVariant() const;
  // The key of a variant made by toVariant; the invalid key for anything else.
  static QVExploreKey fromVariant(const QVariant& variant);

  bool operator==(const QVExploreKey& other) const {
    return fOrigin == other.fOrigin && fIdentifier == other.fIdentifier;
  }
  bool operator!=(const QVExploreKey& other) const { return !(*this == other); }

 private:
  friend QDataStream& operator<<(QDataStream& stream, const QVExploreKey& key);
  friend QDataStream& operator>>(QDataStream& stream, QVExploreKey& key);

  quint8 fOrigin = 0;
  qint64 fIdentifier = 0;
};

QDataStream& operator<<(QDataStream& stream, const QVExploreKey& key);
QDataStream& operator>>(QDataStream& stream, QVExploreKey& key);
