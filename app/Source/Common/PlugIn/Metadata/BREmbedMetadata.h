// The catalogue's metadata of photos put into their files: JPEG rewritten in place with the image
// data untouched, TIFF, PSD, PSB and DNG through a complete copy, raws and videos into sidecars.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "QVExploreKey.h"
#include "QVExploreMetadataBlocks.h"
#include "QVMetaData.h"

class QVExploreMetadataProperties;
class QVExploreService;

class BREmbedMetadata {
 public:
  // Where a file's metadata goes.
  enum Kind { kUnsupported, kJpegInPlace, kDngInPlace, kTiffCopy, kPsdCopy, kSidecar };
  static Kind kindOf(const QString& path, bool video);

  // A new metadata object holding record's texts, keywords, marks and position (the caller
  // releases it); null (rc set) when one of them is refused.
  static QVMetaDataRef createMetaData(const QVExploreMetadataProperties* record, int* rc);
  // Writes record into the file at path or its sidecar. 0; 1016 the file is gone; 1003 it (or,
  // for a sidecar, its folder) may not be written, left untouched; 1025 a kind this build has
  // no writer for; else the writer's code (the file as it was).
  static int embed(const QString& path, bool video, const QVExploreMetadataProperties* record);
  // embed of the blocks keep names of record (an exported copy of an original: the export's
  // metadata filter holds). 1005 for no record.
  static int embedBlocks(const QString& path, const QVExploreMetadataProperties* record,
                         const QVExploreMetadataBlocks& keep);
  // embed for each path in turn with its record, JPEGs by a few threads at once (their flushes
  // overlap); step (may be empty) is told, as each is done, how many were done before it (one
  // call at a time). The codes, in the paths' order.
  static std::vector<int> embedAll(const QList<QString>& paths, const QList<bool>& videos,
                                   const QList<const QVExploreMetadataProperties*>& records,
                                   const std::function<void(int)>& step = {});

  ~BREmbedMetadata();
  // Reads every key's record and path before anything is written: false (rc set to the
  // catalogue's code) as soon as one cannot be read, and nothing is to be written then.
  // Versions share their original's file and are left out (counted as skipped).
  bool preflight(QVExploreService* service, const QList<QVExploreKey>& keys, int* rc);
  // Writes each prepared photo (JPEGs by a few threads at once); step (may be empty) is told, as
  // each photo is done, how many were done before it (from one thread at a time).
  // A file whose size or time differs from what the catalogue recorded (changed elsewhere since
  // it was catalogued) is read into the catalogue first (the fields the catalogue holds stay
  // its own, the file's others join them); one that cannot be read is skipped with the
  // reading's code. The folders are flushed once, at the end.
  void run(const std::function<void(int)>& step = {});

  int photoCount() const { return int(fPaths.size()); }
  int written() const { return fWritten; }
  int skipped() const { return fSkipped; }
  // The codes of the first and of the last photo skipped (0 without one).
  int firstSkipCode() const { return fFirstSkip; }
  int lastSkipCode() const { return fLastSkip; }

 private:
  void skip(int code);

  // The file is no longer as the catalogue recorded it.
  bool changedSinceCatalogued(int i) const;
  // The file read into the catalogue again, the fields the catalogue held kept, and the photo's
  // record taken again: 0 or the code.
  int readAgain(int i);
  // The file just written holds the catalogue's record: its new size and time are recorded, so
  // cataloguing it again (the folder's watcher) does not read it over what the catalogue gains
  // next. 0 or the code.
  int recordWritten(int i);

  QVExploreService* fService = nullptr;
  QList<QVExploreKey> fKeys;
  QList<QPair<int64_t, int64_t>> fRecorded;  // size, modification time in seconds
  QList<QString> fPaths;
  QList<bool> fVideos;
  QList<QVExploreMetadataProperties*> fRecords;
  int fWritten = 0;
  int fSkipped = 0;
  int fFirstSkip = 0;
  int fLastSkip = 0;
};
