// The non-destructive settings of a smart photo: an opaque data blob with a version
// string and a modification date, and its small binary block in a stream.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "CBaseCore.h"
#include "QVDate.h"
#include "QVStream.h"

class ImageDocPhotoSettings : public CBaseCore {
 public:
  ImageDocPhotoSettings() = default;
  ~ImageDocPhotoSettings() override;

  void setData(CFDataRef data);
  CFDataRef data() const { return fData; }
  void setVersion(CFStringRef version);
  CFStringRef version() const { return fVersion; }
  void setModificationDate(QVDateRef date);
  QVDateRef modificationDate() const { return fDate; }

  // Block version 1, the version string, the date, a signed 64-bit length and the data.
  // A missing version or data writes a zero count or length; a missing date fails (1005).
  int write(QVStreamRef stream) const;
  // Reads a block; the date is kept as soon as it is read, version and data only when the
  // whole block was read. A length beyond the bytes left fails with 1006 before allocating.
  int read(QVStreamRef stream);
  // A new record sharing version, data and date.
  ImageDocPhotoSettings* createCopy(bool shallow) const;

 private:
  CFDataRef fData = nullptr;
  CFStringRef fVersion = nullptr;
  QVDateRef fDate = nullptr;
};
