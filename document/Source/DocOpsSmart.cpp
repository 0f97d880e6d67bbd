// Smart layers of a document: the test, the plug-ins they use, simplifying, making the target
// layer smart, the legacy smart resource, the smart-photo document and the item dump.
#include "DocOps.h"
#include "ImageDocPhotoSettings.h"
#include "MetaData.h"
#include "QVLog.h"
#include "SmartRSRC.h"

namespace {

// CFArrayGetValueAtIndex hands back a const void pointer, hence the two casts. The result is
// borrowed from the array, and the index must lie below its count.
CImageLayerSmartItem* ItemAt(CFArrayRef items, CFIndex index) {
  return static_cast<CImageLayerSmartItem*>(const_cast<void*>(CFArrayGetValueAtIndex(items, index)));
}

// Returns a new entry whose single reference goes to the caller, which has to adopt it as
// DocCreateSmartRSRC does. The position is the layer's index among all layers of the document, not
// among the smart ones: a plain layer 0 and a smart layer 1 give one entry with position 1.
SmartRSRCLayer* ResourceLayerOf(CImageLayer* layer, CFIndex position) {
  auto* entry = new SmartRSRCLayer;
  entry->SetName(layer->GetName());
  entry->SetPosition(int32_t(position));
  entry->SetThumbnail(layer->GetThumbnail());
  CFArrayRef items = layer->GetSmartItems();
  for (CFIndex j = 0; j < CFArrayGetCount(items); ++j) {
    QVRef<SmartRSRCItem> item(new SmartRSRCItem);
    item->SetPluginID(ItemAt(items, j)->GetPluginID());
    item->SetVisible(ItemAt(items, j)->fVisible);
    item->SetPosition(int32_t(j));
    entry->AddItem(item.get());
  }
  return entry;
}

}  // namespace

bool DocIsSmart(const CImageDoc* doc) {
  for (CFIndex i = 0; i < CFArrayGetCount(doc->GetLayers()); ++i)
    if (doc->GetLayerAtIndex(i)->fSmart != 0) return true;
  return false;
}

// The caller owns the returned array, which is null if it could not be created. Each ID appears
// once, in the order first met from layer 0 upwards, so items A, B, A give A, B.
CFArrayRef DocCopyAllSmartItemPluginIDs(const CImageDoc* doc) {
  CFMutableArrayRef ids = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  for (CFIndex i = 0; ids && i < CFArrayGetCount(doc->GetLayers()); ++i) {
    CImageLayer* layer = doc->GetLayerAtIndex(i);
    if (layer->fSmart == 0) continue;
    CFArrayRef items = layer->GetSmartItems();
    for (CFIndex j = 0; j < CFArrayGetCount(items); ++j) {
      CFStringRef id = ItemAt(items, j)->GetPluginID();
      // The type callbacks compare with CFEqual, so two separate strings with the same characters
      // count as one ID.
      if (id && !CFArrayContainsValue(ids, CFRangeMake(0, CFArrayGetCount(ids)), id)) CFArrayAppendValue(ids, id);
    }
  }
  return ids;
}

// With restoreSourcePixels, a layer that has a smart image gets it back as its plain image;
// otherwise the layer keeps the pixels it shows now.
int DocSimplifyAllLayers(CImageDoc* doc, bool restoreSourcePixels) {
  for (CFIndex i = 0; i < CFArrayGetCount(doc->GetLayers()); ++i) {
    CImageLayer* layer = doc->GetLayerAtIndex(i);
    if (restoreSourcePixels && layer->GetSmartImage()) {
      layer->ClearMips();
      layer->SetImage(layer->GetSmartImage());
    }
    // This comes last because the branch above still reads the layer's smart image. It runs for
    // plain layers too.
    layer->SetSmartInfo(nullptr);
  }
  return 0;
}

// No target layer, or one that is smart already, answers 0 and changes nothing, so a second call
// does not wrap the layer again.
int DocMakeTargetLayerSmart(CImageDoc* doc) {
  CImageLayer* target = doc->GetTargetLayer();
  if (!target || target->fSmart != 0) return 0;
  QVImageRef copy = nullptr;
  // The smart info gets its own copy of the pixels, so the layer's image and the source image are
  // separate objects.
  int err = QVImageCreateCopy(target->GetImage(), &copy);
  if (err) return err;
  QVRef<CImageLayerSmartInfo> info(new CImageLayerSmartInfo);
  info->fState = 1;
  info->setImage(copy);
  QVImageRelease(copy);
  target->SetSmartInfo(info.get());
  return 0;
}

SmartRSRC* DocCreateSmartRSRC(const CImageDoc* doc) {
  QVRef<SmartRSRC> resource(new SmartRSRC);
  for (CFIndex i = 0; i < CFArrayGetCount(doc->GetLayers()); ++i) {
    CImageLayer* layer = doc->GetLayerAtIndex(i);
    if (layer->fSmart == 0) continue;
    QVRef<SmartRSRCLayer> entry(ResourceLayerOf(layer, i));
    resource->AddLayer(entry.get());
  }
  return resource->GetNumLayers() > 0 ? resource.Detach() : nullptr;
}

// Builds the new document around the source, which becomes its child and receives the photo
// settings. Every step that can fail comes before the source is changed, so an error leaves it as
// it was and *outDoc null.
int DocCreateSmartPhotoDoc(CImageDoc* source, ImageDocPhotoSettings* settings, QVImageRef image,
                           QVColorProfileRef profile, CImageDoc** outDoc) {
  *outDoc = nullptr;
  QVImageRef converted = nullptr;
  int err = QVImageConvertToDepth(image, 8, &converted);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageMode(2, QVImageGetDepth(converted));
  doc->fPlanes = QVImageGetNumPlanes(converted);
  doc->fDensityUnit = source->fDensityUnit;
  doc->fDensityX = source->fDensityX;
  doc->fDensityY = source->fDensityY;
  doc->SetImageBounds(QVImageGetBounds(image));
  MetaData* meta = nullptr;
  // Without source metadata the copy is skipped: meta stays null and err stays 0. On a failed copy
  // the QVRef drops the half-built document, but the converted image has to be released by hand.
  if (source->GetMetaData() && (err = MetaData::CreateCopy(source->GetMetaData(), &meta)) != 0) {
    QVImageRelease(converted);
    QV_LOG_EVENT(err);
    return err;
  }
  // Only the copy takes the new image's size; the source's metadata keeps its own dimensions.
  if (meta) meta->SetDimensions({QVImageGetWidth(image), QVImageGetHeight(image)});
  doc->SetMetaData(meta);
  if (meta) meta->Release();
  doc->SetCompositeImage(converted);
  QVImageRelease(converted);
  doc->fSmartPhoto = true;
  doc->SetChildDoc(source);
  doc->SetColorProfile(profile);
  source->SetPhotoSettings(settings);
  *outDoc = doc.Detach();
  return 0;
}

void DocDumpSmartItemData(const CImageDoc* doc) {
  for (CFIndex i = 0; i < CFArrayGetCount(doc->GetLayers()); ++i) doc->GetLayerAtIndex(i)->DumpSmartItems();
}
