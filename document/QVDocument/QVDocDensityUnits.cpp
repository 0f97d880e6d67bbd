// The conversions between EXIF resolution units and document density units.
#include "QVDoc.h"

int32_t QVDocExifToLocalDensityUnits(int32_t exifUnit) {
  switch (exifUnit) {
    case 2:
      return 1;  // inch
    case 3:
      return 2;  // centimetre
    default:
      return 0;
  }
}

int32_t QVDocLocalToExifDensityUnits(int32_t densityUnit) {
  switch (densityUnit) {
    case 1:
      return 2;
    case 2:
      return 3;
    default:
      return 1;
  }
}
