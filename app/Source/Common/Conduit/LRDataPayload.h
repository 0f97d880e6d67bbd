// The develop settings a host catalogue application handed over for one photo, as the edit-stack
// factory reads them: the camera-raw settings, the EXIF and the XMP fields.
#pragma once

#include <QVariantMap>

class LRDataPayload {
 public:
  QVariantMap crs;
  QVariantMap exif;
  QVariantMap xmp;
};
