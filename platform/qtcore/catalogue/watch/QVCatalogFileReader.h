// What the cataloguer reads from one file: its metadata through the document framework's
// readers (metadata only, nothing decoded; a camera raw file through the preview extractors'
// metadata). A file that cannot be read keeps what its directory entry gave; the reader says so
// once in the log.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>

struct QVCatalogFileRecord {
  bool read = false;  // the metadata could be read
  bool raw = false;   // a camera raw file
  bool hasCapture = false;
  int64_t capture = 0;  // wall-clock seconds read as UTC
  QString camera;       // "make model"
  QString lens;
  // Where it was taken, when its maker knows: then also the city of props, which then names no
  // other text the photo row holds (QVCatalogSchema::kRecordTexts); else all are read from props.
  QString place;
  int32_t iso = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t orientation = 1;
  int32_t rating = 0;
  int32_t label = 0;
  int32_t rawTier = 0;  // 1 for a raw file of a fully supported camera
  // The exposure and the position; NaN when not known.
  double aperture = NAN;
  double shutter = NAN;
  double focalLength = NAN;
  double exposureBias = NAN;
  double gpsLatitude = NAN;
  double gpsLongitude = NAN;
  double gpsAltitude = NAN;
  QByteArray props;  // the metadata record as JSON (present fields only)
  // The file's keywords as catalogue paths: its hierarchical ones condensed, then its flat ones
  // that are no level of a hierarchical one.
  QStringList keywords;
};

namespace QVCatalogFileReader {

// Reads the file at path; the record's read flag tells whether anything came from it.
QVCatalogFileRecord read(const QString& path);
// The record of the file at path whose metadata record (as the catalogue keeps it: what read gives
// for the file, amended by its caller) is metadata, as read would make it: its columns, keywords
// and JSON; of the file itself only whether it is a camera raw file is looked at.
QVCatalogFileRecord fromMetadata(const QString& path, const QJsonObject& metadata);

}  // namespace QVCatalogFileReader
