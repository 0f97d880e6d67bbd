// The browse location's stored form: a JSON object with a tag and a version, checked field by
// field when read back.
#include "BRViewLocation.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
constexpr const char* kBRViewLocationTag = "vintrel.browse.location";
constexpr int kBRViewLocationVersion = 1;
constexpr int kBRViewLocationMaxBytes = 64 * 1024;
}  // namespace

void BRViewLocation::set(Type type, const QVExploreKey& key, const QString& path) {
  fType = type;
  fKey = key;
  fPath = path;
}

QJsonObject BRViewLocation::toJson() const {
  if (isEmpty()) return QJsonObject();
  return QJsonObject{{"tag", kBRViewLocationTag},
                     {"version", kBRViewLocationVersion},
                     {"type", int(fType)},
                     {"key", fKey.toJsonObject()},
                     {"path", fPath}};
}

int BRViewLocation::fromJson(const QJsonObject& object) {
  clear();
  if (object.value("tag").toString() != QLatin1String(kBRViewLocationTag) ||
      object.value("version").toInt(-1) != kBRViewLocationVersion)
    return 1005;
  const int type = object.value("type").toInt(-1);
  if (type < kFolder || type > kDevivIzuvaraClient || !object.value("key").isObject() || !object.value("path").isString())
    return 1005;
  const QVExploreKey key = QVExploreKey::fromJson(object.value("key").toObject());
  if (!key.isValid()) return 1005;
  set(Type(type), key, object.value("path").toString());
  return 0;
}

QByteArray BRViewLocation::getData() const {
  if (isEmpty()) return QByteArray();
  return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

void BRViewLocation::setData(const QByteArray& data) {
  clear();
  if (data.isEmpty() || data.size() > kBRViewLocationMaxBytes) return;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(data, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return;
  fromJson(document.object());
}
