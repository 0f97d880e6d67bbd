// The masking brushes' custom tips: the extras' brush picture of a category and name read for
// painting, with limits on the file and its size; anything that cannot be read paints round.
#pragma once

#include <QImage>
#include <QString>

class HMBrushTipReader {
 public:
  // The longest side a tip is read at (a larger picture is read scaled down to it).
  static constexpr int kMaxSide = 1024;

  // The tip of the custom-brush extras' item of that category, name (a suffix after the last "."
  // is cut) and side: 8-bit grey, white painting fully (the picture's alpha when it has one, else
  // its grey). Null for an empty category (the circle brush) and, with one log line, for a tip
  // that is gone or does not read.
  static QImage tipFor(const QString& category, const QString& name, bool user);
  // The picture at path read as a tip: only a regular file lying (links followed) inside folder,
  // within the pixel limit, through the image codecs. Null, with *why set, when it is not one.
  static QImage read(const QString& path, const QString& folder, QString* why = nullptr);
};
