// The one record that describes a find-similar run: which photos, which method, its thresholds
// and how the results window shows them; kept as JSON between launches.
#pragma once

#include <QJsonObject>
#include <QList>

#include <cstdint>

#include "QVExploreKey.h"

class BRFindSimilarParams {
 public:
  enum FindAlgorithm : int32_t { kNotChosen = -1, kDuplicates = 1, kSimilar = 2, kSameTime = 3, kSamePlace = 4 };
  enum RejectMode : int32_t { kDelete = 1, kReject = 2 };
  enum SourceType : int32_t { kSourceNone = -1, kSourcePhotos = 1, kSourceCatalog = 2, kSourceFolder = 3 };
  // The number of features a look-alike run reads from each photo's picture.
  static constexpr int32_t kMaxKeypoints = 8;

  QJsonObject toJson() const;
  // Reads every scalar (a missing or mistyped one takes its read fallback); the folder key and
  // the photo list change only when the object holds them. Always true.
  bool fromJson(const QJsonObject& object);
  // The JSON form as an indented UTF-8 document, and back (false when it is not a JSON object).
  QByteArray createData() const;
  bool fromData(const QByteArray& data);

  int32_t loggin_level = 0;
  int32_t match_level = 0;
  int32_t time_gap = 1;
  int32_t gps_distance = 0;
  FindAlgorithm algorithm = kNotChosen;
  int32_t dimensions = 2;
  int32_t source_type = kSourceNone;
  bool search_recursive = true;
  int32_t grid_columns = 5;
  bool automark = false;
  int32_t threadCount = 1;
  int32_t maxKeypoints = kMaxKeypoints;
  RejectMode reject_mode = kReject;
  QVExploreKey parent_key;
  QList<QVExploreKey> photos;
};
