// Stored JSON of the settings: bounded parsing and indented writing.
#include "HMSettingsStoredJson.h"

// Turns stored text into JSON, testing the size before any parsing, so oversized and malformed
// text both reach the caller as a null document.
QJsonDocument HMParseStoredJson(const QByteArray& bytes) {
  if (bytes.size() > kHMStoredJsonMaxBytes) return QJsonDocument();
  QJsonParseError error;
  QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  return error.error == QJsonParseError::NoError ? document : QJsonDocument();
}

// A null document or an array gives an empty object here.
QJsonObject HMStoredJsonObject(const QByteArray& bytes) { return HMParseStoredJson(bytes).object(); }

QByteArray HMIndentedJson(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Indented); }
