// The pictures the preview service keeps of a photo with resize settings (the browse's cells,
// the filmstrips): the photo's upright picture turned, cut and wrapped or gridded as the module's
// fit view shows its output, at the picture's own scale.
#pragma once

#include <QByteArray>
#include <QImage>

class GDThumbnailStep {
 public:
  // Makes it the preview service's resize step (process-wide; the program's start).
  static void install();
  // The settings archive shown on picture (the photo whole and upright, at any size): turned as
  // the settings stand, cut to their crop, with the gallery wrap's wings and fold or the tile
  // grid drawn; the result fits the picture's own long side. Settings that change none of it
  // leave the picture as it is. 0; 1005 for settings that do not read as resize settings (the
  // picture as it was); 1002 when the picture cannot be made.
  static int apply(const QByteArray& settings, QImage& picture);
};
