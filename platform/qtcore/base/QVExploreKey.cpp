// Catalogue keys and their forms.
#include "QVExploreKey.h"

#include <QByteArray>
#include <QIODevice>
#include <QJsonValue>
#include <QStringDecoder>

#include <mutex>

namespace {

std::mutex gExploreKeyGuidLock;
QUuid gExploreKeyGuid;  // guarded by gExploreKeyGuidLock

// The longest variant form: version, origin, GUID, length and the longest remote text.
constexpr qsizetype kExploreKeyMaxFormBytes = 2 + 16 + 8 + 2 + QVExploreKey::kMaxRemoteBytes;

// Strict UTF-8 (no NUL): the only text a remote identifier may be.
bool ExploreKeyDecodeText(const QByteArray& bytes, QString* text) {
  if (bytes.contains('\0')) return false;
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  *text = decoder.decode(bytes);
  return !decoder.hasError();
}

}  // namespace

void QVExploreKey::setCatalogueGuid(const QUuid& guid) {
  std::lock_guard<std::mutex> hold(gExploreKeyGuidLock);
  gExploreKeyGuid = guid;
}

QUuid QVExploreKey::catalogueGuid() {
  std::lock_guard<std::mutex> hold(gExploreKeyGuidLock);
  return gExploreKeyGuid;
}

QString QVExploreKey::show() const {
  if (!isValid()) return QStringLiteral("-");
  if (fOrigin == kOriginSync) return QStringLiteral("%1:%2").arg(fOrigin).arg(fRemote);
  return QStringLiteral("%1:%2").arg(fOrigin).arg(fIdentifier);
}

bool QVExploreKey::operator<(const QVExploreKey& other) const {
  if (fOrigin != other.fOrigin) return fOrigin < other.fOrigin;
  if (fIdentifier != other.fIdentifier) return fIdentifier < other.fIdentifier;
  return fRemote < other.fRemote;
}

size_t qHash(const QVExploreKey& key, size_t seed) noexcept {
  return qHashMulti(seed, key.origin(), key.identifier(), key.remoteIdentifier());
}

QDataStream& operator<<(QDataStream& stream, const QVExploreKey& key) {
  stream << QVExploreKey::kFormVersion << key.fOrigin;
  // Sync keys belong to no catalogue: theirs is the null GUID.
  const QByteArray guid =
      (key.fOrigin == QVExploreKey::kOriginSync ? QUuid() : QVExploreKey::catalogueGuid()).toRfc4122();
  stream.writeRawData(guid.constData(), int(guid.size()));
  stream << key.fIdentifier;
  if (key.fOrigin == QVExploreKey::kOriginSync) {
    QByteArray text = key.fRemote.toUtf8();
    if (text.size() > QVExploreKey::kMaxRemoteBytes) text.clear();  // never written cut
    stream << quint16(text.size());
    stream.writeRawData(text.constData(), int(text.size()));
  }
  return stream;
}

QDataStream& operator>>(QDataStream& stream, QVExploreKey& key) {
  key = QVExploreKey();
  quint8 version = 0, origin = 0;
  qint64 identifier = 0;
  stream >> version;
  if (stream.status() != QDataStream::Ok) return stream;
  if (version == 1) {
    // A key of one run, kept past it: it names nothing now.
    stream >> origin >> identifier;
    return stream;
  }
  if (version != QVExploreKey::kFormVersion) {
    stream.setStatus(QDataStream::ReadCorruptData);
    return stream;
  }
  stream >> origin;
  char guidBytes[16];
  if (stream.status() != QDataStream::Ok || stream.readRawData(guidBytes, 16) != 16) {
    stream.setStatus(QDataStream::ReadPastEnd);
    return stream;
  }
  const QUuid guid = QUuid::fromRfc4122(QByteArrayView(guidBytes, 16));
  stream >> identifier;
  if (stream.status() != QDataStream::Ok) return stream;
  if (origin == QVExploreKey::kOriginSync) {
    quint16 length = 0;
    stream >> length;
    if (stream.status() != QDataStream::Ok) return stream;
    if (length > QVExploreKey::kMaxRemoteBytes) {
      stream.setStatus(QDataStream::ReadCorruptData);
      return stream;
    }
    QByteArray bytes(length, Qt::Uninitialized);
    if (length && stream.readRawData(bytes.data(), length) != length) {
      stream.setStatus(QDataStream::ReadPastEnd);
      return stream;
    }
    QString text;
    if (!ExploreKeyDecodeText(bytes, &text)) {
      stream.setStatus(QDataStream::ReadCorruptData);
      return stream;
    }
    // Sync keys name no item of a catalogue: their GUID is the null one.
    if (!guid.isNull()) return stream;
    key = QVExploreKey(origin, text);
    key.fIdentifier = identifier;
    return stream;
  }
  if (guid == QVExploreKey::catalogueGuid()) key = QVExploreKey(origin, identifier);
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
  const QByteArray bytes = variant.toByteArray();
  if (bytes.size() > kExploreKeyMaxFormBytes) return QVExploreKey();
  QDataStream stream(bytes);
  QVExploreKey key;
  stream >> key;
  return stream.status() == QDataStream::Ok && stream.atEnd() ? key : QVExploreKey();
}

QJsonObject QVExploreKey::toJsonObject() const {
  QJsonObject object{{QStringLiteral("v"), kFormVersion}, {QStringLiteral("origin"), fOrigin}};
  object.insert(QStringLiteral("id"), QString::number(fIdentifier));
  if (fOrigin == kOriginSync)
    object.insert(QStringLiteral("remote"), fRemote);
  else
    object.insert(QStringLiteral("guid"), catalogueGuid().toString(QUuid::WithoutBraces));
  return object;
}

QVExploreKey QVExploreKey::fromJson(const QJsonObject& object) {
  if (object.value(QStringLiteral("v")).toInt(-1) != kFormVersion) return QVExploreKey();
  const int origin = object.value(QStringLiteral("origin")).toInt(-1);
  if (origin < 0 || origin > 255) return QVExploreKey();
  const QJsonValue id = object.value(QStringLiteral("id"));
  if (!id.isString()) return QVExploreKey();
  bool ok = false;
  const qint64 identifier = id.toString().toLongLong(&ok);
  if (!ok) return QVExploreKey();
  if (origin == kOriginSync) {
    const QJsonValue remote = object.value(QStringLiteral("remote"));
    if (!remote.isString()) return QVExploreKey();
    const QString text = remote.toString();
    if (text.toUtf8().size() > kMaxRemoteBytes || text.contains(QChar(0))) return QVExploreKey();
    QVExploreKey key(quint8(origin), text);
    key.fIdentifier = identifier;
    return key;
  }
  const QJsonValue guid = object.value(QStringLiteral("guid"));
  if (!guid.isString() || QUuid::fromString(guid.toString()) != catalogueGuid()) return QVExploreKey();
  return QVExploreKey(quint8(origin), identifier);
}
