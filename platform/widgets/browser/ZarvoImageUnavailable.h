// The picture a cell shows for a photo whose file is missing: a crossed-out frame drawn at any
// requested size in the theme's colours.
#pragma once

#include <QImage>
#include <QSize>

class ZarvoImageUnavailable {
 public:
  // A picture of size pixels (null for an empty size or one beyond 8192 on a side).
  static QImage image(const QSize& size);
};
