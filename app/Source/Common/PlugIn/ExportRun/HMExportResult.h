// What exporting one photo with one preset gave: the files written, where, the failure code,
// whether it was skipped, and what the catalogue keeps of the written file.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

struct HMExportResult {
  // Not written because a file of that name was there and the preset says "Skip".
  bool skipped = false;
  // The photo is the selection's most-selected one.
  bool mostSelected = false;
  QStringList outputFiles;
  int errorCode = 0;
  QString outputFolder;
  QString fileName;
  // The preset's watermark texts with the photo's naming fields filled, made when the file was
  // named (the naming engine's numbers are the photo's then), by the text as typed.
  QHash<QString, QString> watermarkTexts;
  // The written file's catalogue entry: its GUID (empty when not catalogued), size, and the
  // rating and pick flag of its metadata (hasMetadata false: none).
  QString catalogGuid;
  uint64_t size = 0;
  bool catalogued = false;
  bool hasMetadata = false;
  int rating = 0;
  int pickFlag = 0;
  // How long the run's steps took, in milliseconds (0 for a step that did not run): the load, the
  // render up to the pixel steps (the conversion into the file's profile with it), the metadata,
  // each pixel step, the preset's profile, the write, the per-photo script and the whole.
  struct Times {
    int64_t load = 0, render = 0, metadata = 0, resize = 0, colorProfile = 0, watermark = 0, sharpen = 0, save = 0,
            finishAction = 0, total = 0;
  };
  Times times;
};
