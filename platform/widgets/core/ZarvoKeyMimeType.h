// The clipboard and drag form of catalogue keys: our own MIME type and the bytes under it,
// built from a key list and parsed back with every count and length checked.
#pragma once

#include "QVExploreKey.h"

#include <QByteArray>
#include <QList>

class QMimeData;

// The MIME type under which the key payload travels.
extern const char* const kZarvoMimeTypeId;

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
};
