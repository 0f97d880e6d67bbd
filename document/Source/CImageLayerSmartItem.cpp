// Smart-layer items: their fields, copies and the diagnostic dump.
#include "CImageLayerSmartItem.h"

#include "CFSlot.h"
#include "QVLog.h"

namespace {
// A blob of its own (a copy of immutable data may hand back the same object).
CFDataRef Duplicate(CFDataRef data) {
  return data ? CFDataCreate(kCFAllocatorDefault, CFDataGetBytePtr(data), CFDataGetLength(data)) : nullptr;
}
}  // namespace

CImageLayerSmartItem::~CImageLayerSmartItem() {
  if (fPluginID) CFRelease(fPluginID);
  if (fData) CFRelease(fData);
  if (fDataExtended) CFRelease(fDataExtended);
}

void CImageLayerSmartItem::SetPluginID(CFStringRef identifier) { ReplaceCF(&fPluginID, identifier); }
void CImageLayerSmartItem::SetData(CFDataRef data) { ReplaceCF(&fData, data); }
void CImageLayerSmartItem::SetDataExtended(CFDataRef data) { ReplaceCF(&fDataExtended, data); }

CImageLayerSmartItem* CImageLayerSmartItem::CreateCopy(bool shallow) const {
  auto* copy = new CImageLayerSmartItem();
  // The identifier is handled alike in both modes; only the two data blobs depend on the shallow
  // flag.
  copy->SetPluginID(fPluginID);
  copy->fVisible = fVisible;
  if (shallow) {
    copy->SetData(fData);
    copy->SetDataExtended(fDataExtended);
  } else {
    // The slots of a new item are still null, so the blobs are stored directly and their creating
    // reference passes to the copy.
    copy->fData = Duplicate(fData);
    copy->fDataExtended = Duplicate(fDataExtended);
  }
  return copy;
}

void CImageLayerSmartItem::Dump() const {
  // An item without settings logs nothing, not even its plug-in identifier.
  if (!fData) return;
  // The %@ format needs an object, so a missing identifier is logged as an empty string.
  QVLogWithParams(2, CFSTR("QVDoc"), 0, CFSTR("PluginID: %@"), fPluginID ? fPluginID : CFSTR(""));
  // The result is null when the bytes are not valid UTF-8; then only the identifier line appears.
  CFStringRef text = CFStringCreateWithBytes(kCFAllocatorDefault, CFDataGetBytePtr(fData), CFDataGetLength(fData),
                                             kCFStringEncodingUTF8, false);
  if (text) {
    QVLogWithParams(2, CFSTR("QVDoc"), 0, CFSTR("%@"), text);
    CFRelease(text);
  }
}
