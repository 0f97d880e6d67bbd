// The clipboard and drag forms of catalogue keys and of keyword paths: our own MIME types and the
// bytes under them, built from a list and parsed back with every count and length checked.
#pragma once

#include "QVExploreKey.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QMimeData;

// The MIME type under which the key payload travels.
extern const char* const kZarvoMimeTypeId;
// The MIME type of dragged keyword paths: each path as Qt's data stream writes a QString (a 32-bit
// big-endian byte count, then its UTF-16 code units big-endian), one after another, no count first.
extern const char* const kZarvoKeywordMimeTypeId;

// Payload (version 1), all integers big-endian:
//   quint8  version (1)
//   quint32 key count
//   per key: quint8 length, then that many bytes of the key's stream form
// Nothing follows the last key. The payload comes from any program on the desktop, so a
// reader trusts none of its counts or lengths.
class ZarvoKeyMimeType {
 public:
  static constexpr quint8 kPayloadVersion = 1;
  // More keys than this are refused in both directions: no selection is that large, and
  // it bounds what a hostile payload can make the reader allocate.
  static constexpr quint32 kMaxKeys = 1u << 20;

  // Puts the payload of keys into mimeData under kZarvoMimeTypeId. False (mimeData left
  // as it was) for no MIME data, an empty list, too many keys or an invalid key.
  static bool constructMimePayload(QMimeData* mimeData, const QList<QVExploreKey>& keys);
  // Replaces keys with those of the payload in mimeData. False with keys empty when there is
  // no MIME data or payload, or the payload is malformed in any way.
  static bool parseMimePayload(const QMimeData* mimeData, QList<QVExploreKey>& keys);

  // The same on bare bytes (what the two above put and take).
  static QByteArray encode(const QList<QVExploreKey>& keys);
  static bool decode(const QByteArray& payload, QList<QVExploreKey>& keys);

  // The keyword paths of a keyword payload; empty for no MIME data, no payload or a malformed one
  // (an odd or overlong byte count, more than kMaxKeys paths, a path over kMaxKeywordBytes).
  static constexpr quint32 kMaxKeywordBytes = 64 * 1024;
  static QList<QString> parseMimeKeywordsPayload(const QMimeData* mimeData);
  static QByteArray encodeKeywords(const QList<QString>& keywords);
  static QList<QString> decodeKeywords(const QByteArray& payload);
};
