// The state of a smart layer copied out and handed around: whether it is smart, the
// source image its filters start from and its ordered filter items.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "CBaseCore.h"
#include "QVImage.h"

class CImageLayerSmartInfo : public CBaseCore {
 public:
  CImageLayerSmartInfo();
  ~CImageLayerSmartInfo() override;

  void setImage(QVImageRef image);
  QVImageRef getImage() const { return fImage; }
  // Appends each item of the list; a missing list logs 1005 and adds nothing.
  int addItems(CFArrayRef items);
  // A new record (one reference) with the same state; the source image shared when
  // shallow, else duplicated; each item copied. *outCopy is set only on success.
  int createCopy(CImageLayerSmartInfo** outCopy, bool shallow) const;

  int32_t fState = 0;
  CFMutableArrayRef fItems;

 private:
  QVImageRef fImage = nullptr;
};
