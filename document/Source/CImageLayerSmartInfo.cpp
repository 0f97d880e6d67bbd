// Smart-layer information records: source image, items and copies.
#include "CImageLayerSmartInfo.h"

#include "CChannelGroup.h"
#include "CImageLayerSmartItem.h"
#include "QVLog.h"

// Keeps a smart layer's state, its source image and an item list that exists for as long as the
// record does. The image slot owns one reference, and the list holds its own reference to each
// item. A copy always gets a new list with new item objects, so the shallow flag decides only
// whether the image and the items' data are shared.
CImageLayerSmartInfo::CImageLayerSmartInfo() : fItems(DocNewCoreArray()) {}

CImageLayerSmartInfo::~CImageLayerSmartInfo() {
  CFRelease(fItems);
  if (fImage) QVImageRelease(fImage);
}

void CImageLayerSmartInfo::setImage(QVImageRef image) {
  // Retaining first keeps the image alive when the one already held is set again.
  if (image) QVImageRetain(image);
  if (fImage) QVImageRelease(fImage);
  fImage = image;
}

int CImageLayerSmartInfo::addItems(CFArrayRef items) {
  if (!items) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  CFArrayAppendArray(fItems, items, CFRangeMake(0, CFArrayGetCount(items)));
  return 0;
}

int CImageLayerSmartInfo::createCopy(CImageLayerSmartInfo** outCopy, bool shallow) const {
  if (!outCopy) return kQVResultBadParam;
  *outCopy = nullptr;
  auto* copy = new CImageLayerSmartInfo();
  copy->fState = fState;
  if (shallow || !fImage) {
    copy->setImage(fImage);
  } else {
    QVImageRef image = nullptr;
    int err = QVImageCreateCopy(fImage, &image);
    if (err) {
      copy->Release();
      return err;
    }
    // The duplicate already carries the one reference the record needs; setImage would add a
    // second that nobody releases.
    copy->fImage = image;
  }
  for (CFIndex i = 0, n = CFArrayGetCount(fItems); i < n; ++i) {
    auto* item = static_cast<const CImageLayerSmartItem*>(CFArrayGetValueAtIndex(fItems, i));
    CImageLayerSmartItem* itemCopy = item->CreateCopy(shallow);
    CFArrayAppendValue(copy->fItems, itemCopy);
    itemCopy->Release();
  }
  *outCopy = copy;
  return 0;
}
