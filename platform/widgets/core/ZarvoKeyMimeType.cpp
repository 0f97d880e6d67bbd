// The catalogue-key payload: building it and parsing it back.
#include "ZarvoKeyMimeType.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

const char* const kZarvoMimeTypeId = "application/x-vintrel-catalogue-keys";

namespace {

constexpr qsizetype kHeaderBytes = 1 + 4;
// The length byte and the shortest key form (version, origin, identifier).
constexpr qsizetype kMinRecordBytes = 1 + 10;

}  // namespace

QByteArray ZarvoKeyMimeType::encode(const QList<QVExploreKey>& keys) {
  if (keys.isEmpty() || quint64(keys.size()) > kMaxKeys) return QByteArray();
  QByteArray payload;
  payload.reserve(kHeaderBytes + keys.size() * kMinRecordBytes);
  QDataStream out(&payload, QIODevice::WriteOnly);
  out << kPayloadVersion << quint32(keys.size());
  for (const QVExploreKey& key : keys) {
    if (!key.isValid()) return QByteArray();
    QByteArray form;
    QDataStream keyOut(&form, QIODevice::WriteOnly);
    keyOut << key;
    if (form.size() > 255) return QByteArray();
    out << quint8(form.size());
    out.writeRawData(form.constData(), int(form.size()));
  }
  return payload;
}

bool ZarvoKeyMimeType::decode(const QByteArray& payload, QList<QVExploreKey>& keys) {
  keys.clear();
  if (payload.size() < kHeaderBytes) return false;
  const auto* bytes = reinterpret_cast<const uchar*>(payload.constData());
  if (bytes[0] != kPayloadVersion) return false;
  const quint32 count = (quint32(bytes[1]) << 24) | (quint32(bytes[2]) << 16) | (quint32(bytes[3]) << 8) | bytes[4];
  qsizetype at = kHeaderBytes;
  const qsizetype size = payload.size();
  // Every key takes at least kMinRecordBytes, so a count the bytes cannot hold is refused
  // before anything is reserved.
  if (count == 0 || count > kMaxKeys || quint64(count) * kMinRecordBytes > quint64(size - at)) return false;
  QList<QVExploreKey> parsed;
  parsed.reserve(count);
  for (quint32 i = 0; i < count; ++i) {
    if (at >= size) return false;
    const qsizetype length = bytes[at++];
    if (length > size - at) return false;
    QByteArray form = QByteArray::fromRawData(payload.constData() + at, length);
    QDataStream in(form);
    QVExploreKey key;
    in >> key;
    if (in.status() != QDataStream::Ok || !in.atEnd() || !key.isValid()) return false;
    parsed.append(key);
    at += length;
  }
  if (at != size) return false;
  keys = std::move(parsed);
  return true;
}

bool ZarvoKeyMimeType::constructMimePayload(QMimeData* mimeData, const QList<QVExploreKey>& keys) {
  if (!mimeData) return false;
  QByteArray payload = encode(keys);
  if (payload.isEmpty()) return false;
  mimeData->setData(QString::fromLatin1(kZarvoMimeTypeId), payload);
  return true;
}

bool ZarvoKeyMimeType::parseMimePayload(const QMimeData* mimeData, QList<QVExploreKey>& keys) {
  keys.clear();
  const QString type = QString::fromLatin1(kZarvoMimeTypeId);
  if (!mimeData || !mimeData->hasFormat(type)) return false;
  return decode(mimeData->data(type), keys);
}
