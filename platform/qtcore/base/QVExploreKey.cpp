// Catalogue keys and their forms.
#include "QVExploreKey.h"

#include <QByteArray>
#include <QIODevice>

QDataStream& operator<<(QDataStream& stream, const QVExploreKey& key) {
  stream << QVExploreKey::kFormVersion << key.fOrigin << key.fIdentifier;
  return stream;
}

QDataStream& operator>>(QDataStream& stream, QVExploreKey& key) {
  key = QVExploreKey();
  quint8 version = 0, origin = 0;
  qint64 identifier = 0;
  stream >> version;
  if (stream.status() != QDataStream::Ok) return stream;
  if (version != QVExploreKey::kFormVersion) {
    stream.setStatus(QDataStream::ReadCorruptData);
    return stream;
  }
  stream >> origin >> identifier;
  if (stream.status() == QDataStream::Ok) key = QVExploreKey(origin, identifier);
  return stream;
}

QVariant QVExploreKey::toVariant() const {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream << *this;
  return QVariant(bytes);
}

QVExploreKey QVExploreKey::fromVariant(const QVariant& variant) {
  if (variant.typeId() != QMetaType::QByteArray) return QVExploreKey();
  QByteArray bytes = variant.toByteArray();
  if (bytes.size() != 10) return QVExploreKey();
  QDataStream stream(bytes);
  QVExploreKey key;
  stream >> key;
  return stream.status() == QDataStream::Ok ? key : QVExploreKey();
}
