// Per-photo timings of a grid: when a cell was first drawn without a picture, when each preview
// quality arrived and was resized, and when the cell got its picture; written as a CSV file.
#pragma once

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <cstdint>

#include "QVExploreKey.h"
#include "QVQtPath.h"

class BRGridControllerBase;
class BRModelAdaptor;

class BRGridControllerLatencyMonitor {
 public:
  // The first screen of a grid: its visible photo and video cells, those holding a picture
  // whose serial is the photo's, and those that show the unavailable picture (the file is gone,
  // or its picture could not be made); the other visible cells (folders, albums: drawn from what
  // the listing gave) and the number of cells listed. Complete when every photo and video cell
  // is done either way; a screen of other cells only, and an empty listing, are complete too.
  // Main thread.
  struct FirstScreen {
    int visible = 0;
    int pictures = 0;
    int unavailable = 0;
    int others = 0;
    int listed = 0;
    bool complete() const {
      if (visible > 0) return pictures + unavailable == visible;
      return others > 0 || listed == 0;
    }
  };
  static FirstScreen firstScreen(BRGridControllerBase& grid, BRModelAdaptor& adaptor);

  enum QualityEnum { kQualityAny = 0, kQualityThumb = 1, kQualityMagic = 2, kQualityProxy = 3 };
  enum EventEnum { kEventFirstPaint = 0, kEventPreviewReady = 1, kEventResizeReady = 2 };

  // The preview kinds' bits that tell a reported preview's quality, tested in this order.
  static constexpr uint32_t kPreviewKindThumb = 8;
  static constexpr uint32_t kPreviewKindProxy = 512;
  static constexpr uint32_t kPreviewKindMagic = 4;
  // The quality of a preview kind (bit set), kQualityAny for none of the three.
  static QualityEnum qualityForPreviewKind(uint32_t kind);

  // Times are milliseconds since the Unix epoch; 0 = not happened.
  struct _Entry {
    QVExploreKey key;
    int64_t startTime = 0;
    int64_t endTime = 0;
    int64_t firstPaint = 0;
    int64_t thumbPS = 0;
    int64_t thumbResize = 0;
    int64_t magicPS = 0;
    int64_t magicResize = 0;
    int64_t proxyPS = 0;
    int64_t proxyResize = 0;
    int64_t totalTime = 0;
  };

  // Opens a record for the key unless one is open.
  void startTimer(const QVExploreKey& key);
  // Stores now into the field the quality and event name (nothing without an open record).
  void logTime(const QVExploreKey& key, QualityEnum quality, EventEnum event);
  // Closes the key's open record.
  void endTimer(const QVExploreKey& key);
  // Writes the closed records, by start time, to the file: 0, or 1003 when it cannot be opened.
  int writeLog(const QVQtPath& path);
  // The file name for a local time: "GridLatency_<month>_<day>_<hour>_<minute>.csv".
  static QString fileNameForTime(int month, int day, int hour, int minute);
  // The column text of a path: as it is, or quoted (quotes doubled) when it holds a comma, a
  // quote or a line break, so that it stays one column.
  static QString csvField(const QString& text);

  // Tests: the clock (milliseconds since the epoch); null goes back to the system clock.
  void setClockForTesting(int64_t (*clock)()) { fClock = clock; }
  QList<_Entry> finishedForTesting() const;
  bool hasPendingForTesting(const QVExploreKey& key) const;

 private:
  int64_t now() const;

  mutable QMutex mLock;
  QMap<QVExploreKey, _Entry> mPending;
  QList<_Entry> mFinished;
  int64_t (*fClock)() = nullptr;
};
