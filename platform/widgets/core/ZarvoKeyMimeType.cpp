// The catalogue-key payload: building it and parsing it back.
#include "ZarvoKeyMimeType.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

// Turns catalogue keys and keywords into byte payloads for QMimeData and reads them back, each
// kind under its own type. A key payload is a version byte, a 32-bit count and one length-prefixed
// record per key; a keyword payload is only strings in QDataStream's form, one after another to
// the end. Both readers check lengths against the bytes left before using them, and a malformed
// payload yields no entries, not a partial list. Writer and reader each spell out the layout, so
// they must change together.
const char* const kZarvoMimeTypeId = "application/x-vintrel-catalogue-keys";
const char* const kZarvoKeywordMimeTypeId = "application/x-vintrel-keywords";

namespace {

constexpr qsizetype kHeaderBytes = 1 + 4;
// The length byte and the shortest key form (version, origin, identifier).
constexpr qsizetype kMinRecordBytes = 1 + 10;

}  // namespace

QByteArray ZarvoKeyMimeType::encode(const QList<QVExploreKey>& keys) {
  // An empty array is the failure result; an empty list gets it too, as decode() refuses a count
  // of 0.
  if (keys.isEmpty() || quint64(keys.size()) > kMaxKeys) return QByteArray();
  QByteArray payload;
  payload.reserve(kHeaderBytes + keys.size() * kMinRecordBytes);
  QDataStream out(&payload, QIODevice::WriteOnly);
  out << kPayloadVersion << quint32(keys.size());
  for (const QVExploreKey& key : keys) {
    if (!key.isValid()) return QByteArray();
    // Each key is written to its own buffer first, because its length has to precede it.
    QByteArray form;
    QDataStream keyOut(&form, QIODevice::WriteOnly);
    keyOut << key;
    // The length is stored in one byte, so 255 is the longest form it can tell.
    if (form.size() > 255) return QByteArray();
    out << quint8(form.size());
    // Raw, since streaming the QByteArray itself would add a four-byte length.
    out.writeRawData(form.constData(), int(form.size()));
  }
  return payload;
}

bool ZarvoKeyMimeType::decode(const QByteArray& payload, QList<QVExploreKey>& keys) {
  keys.clear();
  if (payload.size() < kHeaderBytes) return false;
  const auto* bytes = reinterpret_cast<const uchar*>(payload.constData());
  if (bytes[0] != kPayloadVersion) return false;
  // Big-endian, as QDataStream writes by default: 00 00 01 02 is 258.
  const quint32 count = (quint32(bytes[1]) << 24) | (quint32(bytes[2]) << 16) | (quint32(bytes[3]) << 8) | bytes[4];
  qsizetype at = kHeaderBytes;
  const qsizetype size = payload.size();
  // Every key takes at least kMinRecordBytes, so a count the bytes cannot hold is refused
  // before anything is reserved.
  if (count == 0 || count > kMaxKeys || quint64(count) * kMinRecordBytes > quint64(size - at)) return false;
  // Filled apart from keys, so a failure halfway leaves the caller's list empty.
  QList<QVExploreKey> parsed;
  parsed.reserve(count);
  for (quint32 i = 0; i < count; ++i) {
    if (at >= size) return false;
    const qsizetype length = bytes[at++];
    if (length > size - at) return false;
    // Shares the payload's bytes without copying them, so it must not outlive the payload.
    QByteArray form = QByteArray::fromRawData(payload.constData() + at, length);
    QDataStream in(form);
    QVExploreKey key;
    in >> key;
    // A record with bytes left after its key is refused as well.
    if (in.status() != QDataStream::Ok || !in.atEnd() || !key.isValid()) return false;
    parsed.append(key);
    at += length;
  }
  // Bytes after the last counted record make the whole payload invalid.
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

QByteArray ZarvoKeyMimeType::encodeKeywords(const QList<QString>& keywords) {
  QByteArray payload;
  QDataStream out(&payload, QIODevice::WriteOnly);
  // No count is written: "ab" becomes 00 00 00 04 00 61 00 62, and an empty list an empty payload.
  for (const QString& keyword : keywords) out << keyword;
  return payload;
}

QList<QString> ZarvoKeyMimeType::decodeKeywords(const QByteArray& payload) {
  QList<QString> keywords;
  const auto* bytes = reinterpret_cast<const uchar*>(payload.constData());
  const qsizetype size = payload.size();
  qsizetype at = 0;
  while (at < size) {
    if (size - at < 4 || quint32(keywords.size()) >= kMaxKeys) return {};
    const quint32 length =
        (quint32(bytes[at]) << 24) | (quint32(bytes[at + 1]) << 16) | (quint32(bytes[at + 2]) << 8) | bytes[at + 3];
    at += 4;
    // 0xFFFFFFFF is the stream's null string.
    if (length == 0xFFFFFFFFu) {
      keywords.append(QString());
      continue;
    }
    // The length counts bytes, two to a UTF-16 unit, so an odd one is malformed; it is checked
    // before the string is allocated.
    if (length % 2 != 0 || length > kMaxKeywordBytes || qsizetype(length) > size - at) return {};
    // An empty string is not the null one: each reads back as it was written.
    QString keyword = length == 0 ? QStringLiteral("") : QString(qsizetype(length / 2), Qt::Uninitialized);
    for (quint32 i = 0; i < length / 2; ++i)
      keyword[qsizetype(i)] = QChar(char16_t((bytes[at + 2 * i] << 8) | bytes[at + 2 * i + 1]));
    at += length;
    keywords.append(keyword);
  }
  return keywords;
}

// An absent type, a malformed payload and an empty one all give the same empty list.
QList<QString> ZarvoKeyMimeType::parseMimeKeywordsPayload(const QMimeData* mimeData) {
  const QString type = QString::fromLatin1(kZarvoKeywordMimeTypeId);
  if (!mimeData || !mimeData->hasFormat(type)) return {};
  return decodeKeywords(mimeData->data(type));
}
