// The record of one photo a rotate turned: its identity, its orientation and size before and
// after, its turned settings archive, and for a photo shown in the detail view its catalogue item.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QString>

#include "QVDocumentTypes.h"
#include "QVExploreKey.h"

class QVExplorePhoto;

class PCUndoCmdRotateItem {
 public:
  PCUndoCmdRotateItem() = default;
  explicit PCUndoCmdRotateItem(const QString& guid) : guid(guid) {}
  PCUndoCmdRotateItem(const PCUndoCmdRotateItem& other);
  PCUndoCmdRotateItem& operator=(const PCUndoCmdRotateItem& other);
  ~PCUndoCmdRotateItem();

  // The orientation a quarter turn gives (the table's; 0 and the mirrored codes count as 1 after),
  // the size following when the turn crosses between upright and transposed. Always 0.
  int updateOrientation(QVMetaDataOrientation current, int32_t currentWidth, int32_t currentHeight,
                        QVCoreRotateDirection direction);
  // Each takes a reference on the new value and releases the old one.
  void setSettings(CFDataRef data);
  void setPhoto(QVExplorePhoto* photo);
  CFDataRef settings() const { return fSettings; }
  QVExplorePhoto* photo() const { return fPhoto; }

  QString guid;
  QVExploreKey key;
  int32_t width = 0, height = 0;
  QVMetaDataOrientation oldOrientation = 1;
  int32_t newWidth = 0, newHeight = 0;
  QVMetaDataOrientation newOrientation = 1;
  bool turned = true;  // false for an image editor's document, which is never turned

 private:
  CFDataRef fSettings = nullptr;       // one retain
  QVExplorePhoto* fPhoto = nullptr;    // one reference
};
