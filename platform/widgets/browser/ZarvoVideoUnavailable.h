// The picture a cell shows for a video that has no picture: a film frame with a play mark drawn
// at any requested size in the theme's colours.
#pragma once

#include <QImage>
#include <QSize>

class ZarvoVideoUnavailable {
 public:
  // A picture of size pixels (null for an empty size or one beyond 8192 on a side).
  static QImage image(const QSize& size);
};
