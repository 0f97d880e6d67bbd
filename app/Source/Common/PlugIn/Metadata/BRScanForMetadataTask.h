// The AI keyword scan of photos: tonal and colour keywords from the picture's histogram and place
// keywords from the photo's position (the offline city index), kept in the photo's record as its
// recognition results. No faces or objects are recognised: no learned model ships.
#pragma once

#include <QImage>
#include <QJsonArray>
#include <QList>

#include <atomic>
#include <functional>

#include "QVExploreKey.h"

class QVPlaceIndex;
class QVExploreService;

class BRScanForMetadataTask {
 public:
  // The classifiers' names in the record's results.
  static const char* const kHistogramClassifier;
  static const char* const kPlacesClassifier;
  static const char* const kFacesClassifier;
  static const char* const kObjectsClassifier;
  // The longest side of the picture the histogram is taken from.
  static constexpr int kPreviewSide = 900;

  // Which steps run (the preferences' keyword scan settings).
  struct Steps {
    bool places = true;
    bool histogram = true;
    bool faces = true;
    bool objects = true;
  };

  explicit BRScanForMetadataTask(const QList<QVExploreKey>& keys) : fKeys(keys) {}

  // Results {"id", "value", "score", "visible"} of a picture's brightness, contrast and colours.
  static QJsonArray histogramResults(const QImage& picture);
  // Results of the place at a position: its city, state and country (empty without one).
  static QJsonArray placeResults(const QVPlaceIndex* places, double latitude, double longitude);
  // The picture the histogram is taken from: the file read at most kPreviewSide on its longest
  // side; null for a file this build cannot read as a picture (a raw).
  static QImage loadPreview(const QString& path);

  // Scans one photo and stores its results (a result hidden before stays hidden). 0, 1016 for a
  // key of no photo, or the catalogue's code.
  static int scan(QVExploreService* service, const QVExploreKey& key, const Steps& steps, const QVPlaceIndex* places);
  // Every key in order until cancel; step (may be empty) is told each index done. The number of
  // photos scanned.
  int run(QVExploreService* service, const Steps& steps, const QVPlaceIndex* places,
          const std::function<void(int)>& step = {});
  void cancel() { fCancelled = true; }

 private:
  QList<QVExploreKey> fKeys;
  std::atomic<bool> fCancelled{false};
};
