// The find-similar run record's JSON form.
#include "BRFindSimilarParams.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace {

// A whole number that fits 32 bits, else the fallback (a fraction or a text is not one).
int32_t FindSimilarParamsInt(const QJsonObject& object, const char* name, int32_t fallback) {
  const QJsonValue value = object.value(QLatin1String(name));
  // A missing name gives an undefined value, which is not a double either, so it takes the
  // fallback too.
  if (!value.isDouble()) return fallback;
  const double number = value.toDouble();
  // The range is tested before the cast because converting a double that does not fit is undefined
  // behaviour. So 70.0 gives 70, while 2.5 and 3000000000 give the fallback.
  if (std::floor(number) != number || number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max())
    return fallback;
  return int32_t(number);
}

// No conversion is made: a number 1 or a text "true" counts as mistyped and gives the fallback.
bool FindSimilarParamsBool(const QJsonObject& object, const char* name, bool fallback) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isBool() ? value.toBool() : fallback;
}

}  // namespace

// threadCount and maxKeypoints are not written, and fromJson leaves them alone, so they keep
// whatever the receiving record holds.
QJsonObject BRFindSimilarParams::toJson() const {
  QJsonArray list;
  for (const QVExploreKey& key : photos) list.append(key.toJsonObject());
  return QJsonObject{{"loggin_level", loggin_level},
                     {"match_level", match_level},
                     {"time_gap", time_gap},
                     {"gps_distance", gps_distance},
                     {"algorithm", int(algorithm)},
                     {"dimensions", dimensions},
                     {"source_type", source_type},
                     {"search_recursive", search_recursive},
                     {"grid_columns", grid_columns},
                     {"automark", automark},
                     {"reject_mode", int(reject_mode)},
                     {"parent_key", parent_key.toJsonObject()},
                     {"photos", list}};
}

bool BRFindSimilarParams::fromJson(const QJsonObject& object) {
  // The read fallbacks are not all the values a new record starts with: without its entry time_gap
  // becomes 0 rather than 1, dimensions 0 rather than 2, and reject_mode kDelete rather than
  // kReject.
  loggin_level = FindSimilarParamsInt(object, "loggin_level", 0);
  match_level = FindSimilarParamsInt(object, "match_level", 0);
  time_gap = FindSimilarParamsInt(object, "time_gap", 0);
  gps_distance = FindSimilarParamsInt(object, "gps_distance", 0);
  algorithm = FindAlgorithm(FindSimilarParamsInt(object, "algorithm", 0));
  dimensions = FindSimilarParamsInt(object, "dimensions", 0);
  source_type = FindSimilarParamsInt(object, "source_type", 0);
  search_recursive = FindSimilarParamsBool(object, "search_recursive", true);
  grid_columns = FindSimilarParamsInt(object, "grid_columns", 5);
  automark = FindSimilarParamsBool(object, "automark", false);
  reject_mode = RejectMode(FindSimilarParamsInt(object, "reject_mode", kDelete));
  if (object.value("parent_key").isObject()) parent_key = QVExploreKey::fromJson(object.value("parent_key").toObject());
  // An array replaces the list instead of adding to it, so an empty one empties it. Entries that
  // do not give a valid key are dropped and the others keep their order.
  if (object.value("photos").isArray()) {
    photos.clear();
    for (const QJsonValue& value : object.value("photos").toArray()) {
      const QVExploreKey key = QVExploreKey::fromJson(value.toObject());
      if (key.isValid()) photos.append(key);
    }
  }
  return true;
}

QByteArray BRFindSimilarParams::createData() const { return QJsonDocument(toJson()).toJson(QJsonDocument::Indented); }

bool BRFindSimilarParams::fromData(const QByteArray& data) {
  // A stored preset larger than any record this class writes is not read.
  if (data.size() > 1024 * 1024) return false;
  const QJsonDocument document = QJsonDocument::fromJson(data);
  // Text that does not parse gives a null document, which fails this test as well. Both refusals
  // come before fromJson, so the record is unchanged when false is returned.
  if (!document.isObject()) return false;
  return fromJson(document.object());
}
