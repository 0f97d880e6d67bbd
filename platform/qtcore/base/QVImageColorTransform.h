// Converting a Qt picture between colour profiles through the core's colour transforms, and
// finding a display profile by its name. Any thread.
#pragma once

#include <QImage>
#include <QString>

#include "QVColorProfile.h"

class QVImageColorTransform {
 public:
  // The standard profile of that file name (case ignored), else the profile registered or
  // installed under the name, else the standard profile shown under that name ("Adobe RGB
  // (1998)", case ignored); null when there is none or it is not valid. The caller releases it.
  static QVColorProfileRef createProfileNamed(const QString& name);
  // 0 and *picture converted from source (null: sRGB) to target, as 8-bit RGB with the alpha
  // channel dropped; the core's code otherwise, the picture left as it was. A null or empty
  // picture, or a null target, is left alone with 0.
  static int convert(QVColorProfileRef source, QVColorProfileRef target, QImage* picture);
};
