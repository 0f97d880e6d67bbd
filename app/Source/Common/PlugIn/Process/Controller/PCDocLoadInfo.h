// One entry of the image file loader: the photo or host document it was given, what loading and
// building it answered, the builder and the edit-stack controller made, and whether the photo
// cannot be used as it is (not 8- or 16-bit RGB, or elements the edit stack cannot show).
#pragma once

#include "CBaseCore.h"
#include "QVDocumentTypes.h"

class QVCoreStackDocBuilder;
class QVCoreStackDocCtrlr;
class QVPhotoLocation;

class PCDocLoadInfo {
 public:
  explicit PCDocLoadInfo(QVPhotoLocation* location);
  explicit PCDocLoadInfo(QVDocRef nativeDoc);
  PCDocLoadInfo(const PCDocLoadInfo& other);
  PCDocLoadInfo& operator=(const PCDocLoadInfo& other);
  ~PCDocLoadInfo();

  // Each retains the new value and releases the old.
  void setDocCtrlr(QVCoreStackDocCtrlr* controller);
  void setDocBuilder(QVCoreStackDocBuilder* builder);
  void setLocation(QVPhotoLocation* location);
  void setNativeDoc(QVDocRef doc);

  int32_t loadError = 0;
  int32_t buildError = 0;
  // The builder is the loader's; entries borrow it.
  QVCoreStackDocBuilder* docBuilder = nullptr;
  QVCoreStackDocCtrlr* docCtrlr = nullptr;
  QVDocRef nativeDoc = nullptr;
  QVPhotoLocation* location = nullptr;
  bool invalidDepthAndColor = false;
  bool partiallyLoaded = false;
};
