// Fuzz target: arbitrary bytes as a catalogue-key payload on the clipboard. A payload that
// parses must give valid keys and encode back to the same bytes; one that does not must
// leave no keys. The same bytes as dragged keyword paths: what parses encodes back the same.
#include "ZarvoKeyMimeType.h"

#include <QMimeData>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QMimeData mimeData;
  mimeData.setData(QString::fromLatin1(kZarvoMimeTypeId),
                   QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  QList<QVExploreKey> keys{QVExploreKey(1, 1)};
  if (ZarvoKeyMimeType::parseMimePayload(&mimeData, keys)) {
    for (const QVExploreKey& key : keys)
      if (!key.isValid()) abort();
    if (ZarvoKeyMimeType::encode(keys) != mimeData.data(QString::fromLatin1(kZarvoMimeTypeId))) abort();
  } else if (!keys.isEmpty()) {
    abort();
  }
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QList<QString> keywords = ZarvoKeyMimeType::decodeKeywords(bytes);
  if (!keywords.isEmpty() && ZarvoKeyMimeType::encodeKeywords(keywords) != bytes) abort();
  return 0;
}
