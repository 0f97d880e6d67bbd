// One item's row as the store reads and writes it: the item table's fields, the photo table's
// when the item is a photo or video, and the path both give.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

struct QVCatalogRow {
  int64_t id = 0;
  int32_t type = 0;
  QByteArray guid;  // 16 bytes
  int64_t parentId = 0;
  int64_t volumeId = 0;
  QString name;
  QString relPath;  // folders only
  int32_t flags = 0;
  int32_t syncState = 0;
  int32_t syncPolicy = 0;
  int32_t sortType = 0;
  bool sortAscending = true;
  bool sortFoldersOnTop = true;
  int64_t revision = 0;
  int64_t addedAt = 0;
  int64_t changedAt = 0;
  // A folder's preview policy and its catalogue and watch counts.
  int32_t previewPolicy = 0;
  int32_t catalogCount = 0;
  int32_t watchCount = 0;
  QString path;  // the full path, from the folder's volume and relative path

  bool hasMedia = false;  // a row of the photo table
  int64_t fileSize = 0;
  int64_t mtime = 0;
  int32_t fileType = 0;
  bool hasCapture = false;
  int64_t captureDate = 0;  // wall-clock seconds read as UTC
  bool hasEdit = false;
  int64_t editDate = 0;
  int32_t rating = 0;
  int32_t label = 0;
  int32_t userFlags = 0;
  int32_t settingsState = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t orientation = 1;
  QString camera;
  QString lens;
  int32_t iso = 0;
  int32_t rawTier = 0;
  // The layers of a layered photo document as its last save counted them (0: not known; a scan
  // of the file does not count them, and keeps what a save recorded).
  int32_t layerCount = 0;
  // The kinds of edit its settings hold, as the edit side counts them (photo.nde_bits; -1: not
  // read, and a write keeps what is stored).
  int32_t ndeBits = -1;
  int64_t durationMs = 0;
  QByteArray props;  // the metadata record as JSON
  // What the preview generation recorded (photo.corrupt_state, processing_errors, processed_at).
  int32_t corruptState = 0;
  int32_t processingErrors = 0;
  int64_t processedAt = 0;
};
