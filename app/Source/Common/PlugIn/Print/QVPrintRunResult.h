// What one print run did: the pages and photos laid out, the photos printed, each photo that gave
// no pixels with its code, and the file written when the run printed to a file.
#pragma once

#include <QList>
#include <QString>

struct QVPrintRunFailure {
  QString path;
  int code = 0;
};

struct QVPrintRunResult {
  int code = 0;  // 0, or what stopped the run before or while painting (1007: cancelled)
  int pages = 0;
  int photos = 0;
  int photosPerPage = 0;
  int printed = 0;  // photos drawn at least once
  QList<QVPrintRunFailure> failed;
  QString file;
};
