// Fuzz target: arbitrary bytes as a catalogue key's stream form, variant form and JSON form,
// and as a list of stream forms. A form that reads back to a valid key must write back to the
// same bytes and read again to the same key.
#include <QDataStream>
#include <QIODevice>
#include <QJsonDocument>
#include <QUuid>

#include <cstdint>
#include <cstdlib>

#include "QVExploreKey.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    QVExploreKey::setCatalogueGuid(QUuid(QStringLiteral("8a6c3b61-2f0e-4d7a-9b1e-5c4d3e2f1a00")));
    return true;
  }();
  (void)once;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QVExploreKey key = QVExploreKey::fromVariant(QVariant(bytes));
  if (key.isValid() && key.toVariant().toByteArray() != bytes) std::abort();
  // A list of forms: every key read is whole, and the reading stops or ends.
  QDataStream stream(bytes);
  for (int read = 0; read < 1000 && !stream.atEnd(); ++read) {
    QVExploreKey next;
    stream >> next;
    if (stream.status() != QDataStream::Ok) break;
    if (next.isValid() && QVExploreKey::fromVariant(next.toVariant()) != next) std::abort();
  }
  // The JSON form.
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  if (document.isObject()) {
    const QVExploreKey fromJson = QVExploreKey::fromJson(document.object());
    if (fromJson.isValid() && QVExploreKey::fromJson(fromJson.toJsonObject()) != fromJson) std::abort();
  }
  return 0;
}
