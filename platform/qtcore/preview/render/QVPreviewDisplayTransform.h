// The display transform of a preview: its sRGB pixels converted to a named display profile
// through the core's colour transforms, when the request carries a profile.
#pragma once

#include <QImage>
#include <QString>

class QVPreviewDisplayTransform {
 public:
  // 0 and *picture in the profile's colours; an empty name or sRGB's leaves the picture as it is. 1016
  // when no profile of that name is found (the picture is then unchanged), or the transform's
  // code.
  static int apply(const QString& profileName, QImage* picture);
};
