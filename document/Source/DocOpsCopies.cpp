// Copies of a document, the empty-layer document and the normalised (one-layer) document.
#include <string>

#include "DocOps.h"
#include "ImageDocPhotoSettings.h"
#include "MetaData.h"
#include "QVLog.h"

// Density, sizes, tiles and options: what every document made from another takes from it.
void DocCopyLayoutFields(const CImageDoc* from, CImageDoc* to) {
  to->fDensityUnit = from->fDensityUnit;
  to->fDensityX = from->fDensityX;
  to->fDensityY = from->fDensityY;
  to->fSizeUnitX = from->fSizeUnitX;
  to->fSizeUnitY = from->fSizeUnitY;
  to->fInTileWidth = from->fInTileWidth;
  to->fInTileHeight = from->fInTileHeight;
  to->fOutTileWidth = from->fOutTileWidth;
  to->fOutTileHeight = from->fOutTileHeight;
  to->fPlaneBytes = from->fPlaneBytes;
  to->fOriginalDepth = from->fOriginalDepth;
  to->SetOptions(from->GetOptions());
  // Carrying the counter over lets identifiers handed out later in the new document continue where
  // the source stands.
  to->SetNextLayerID(from->PeekNextLayerID());
  to->fLensCorrectionBurned = from->fLensCorrectionBurned;
}

namespace {

// The fields every copy takes from its source.
void CopyFields(const CImageDoc* from, CImageDoc* to) {
  to->fImageFormat = from->fImageFormat;
  to->SetImageMode(from->GetColorSpaceType(), from->GetDepth());
  to->SetImageBounds(from->fBounds);
  // The byte counts are copied after mode and bounds are set, so the source's values stand
  // whatever those setters work out.
  to->fColBytes = from->fColBytes;
  to->fRowBytes = from->fRowBytes;
  DocCopyLayoutFields(from, to);
  to->fOrigRect100 = from->fOrigRect100;
  to->fScaledProxy = from->fScaledProxy;
  to->fSmartPhoto = from->fSmartPhoto;
  to->fFilterRect = from->fFilterRect;
  to->fHaveMask = from->fHaveMask;
}

// Stops at the first layer that fails. Layers added before it stay in the target, which
// DocCreateCopy then drops as a whole.
int CopyLayers(CImageDoc* from, CImageDoc* to, bool shallow) {
  for (CFIndex i = 0; i < CFArrayGetCount(from->GetLayers()); ++i) {
    CImageLayer* copy = nullptr;
    int err = from->GetLayerAtIndex(i)->CreateCopy(&copy, shallow);
    if (err) return err;
    to->AddLayer(copy, -1, !shallow);  // a copied target becomes the copy's target
    // Gives up the reference from CreateCopy; the layer lives on through the document's own.
    copy->Release();
  }
  return 0;
}

// Selection and alpha group are both optional: an absent one is skipped and leaves the new
// document without it.
int CopyParts(CImageDoc* from, CImageDoc* to, bool shallow) {
  if (CImageSelection* selection = from->GetSelection()) {
    CImageSelection* copy = nullptr;
    if (int err = selection->CreateCopy(&copy, shallow); err) return err;
    to->SetSelection(copy);
    copy->Release();
  }
  if (CImageAlpha* alpha = from->GetAlphaGroup()) {
    CImageAlpha* copy = nullptr;
    if (int err = alpha->CreateCopy(&copy, shallow); err) return err;
    to->SetAlphaGroup(copy);
    copy->Release();
  }
  return 0;
}

// Profile always duplicated; composite and metadata shared by a shallow copy.
int CopyAttached(CImageDoc* from, CImageDoc* to, bool shallow) {
  QVColorProfileRef profile = nullptr;
  if (from->GetColorProfile()) {
    if (int err = QVColorProfileCreateCopy(from->GetColorProfile(), &profile); err) return err;
  }
  // Also called with null, when the source has no profile.
  to->SetColorProfile(profile);
  if (profile) QVColorProfileRelease(profile);
  if (shallow) {
    // Both documents now point at the same composite and metadata objects, so a change made inside
    // one of them shows in both.
    to->SetCompositeImage(from->GetCompositeImage());
    to->SetMetaData(from->GetMetaData());
    return 0;
  }
  if (QVImageRef composite = from->GetCompositeImage()) {
    QVImageRef copy = nullptr;
    if (int err = QVImageCreateCopy(composite, &copy); err) return err;
    to->SetCompositeImage(copy);
    QVImageRelease(copy);
  }
  if (MetaData* meta = from->GetMetaData()) {
    MetaData* copy = nullptr;
    if (int err = MetaData::CreateCopy(meta, &copy); err) return err;
    to->SetMetaData(copy);
    copy->Release();
  }
  return 0;
}

// The file's last path component without its extension; none without a path.
CFStringRef CopyBaseName(CFURLRef path) {
  // The caller owns the returned string. A path ending in beach.tif gives beach.
  if (!path) return nullptr;
  CFURLRef stripped = CFURLCreateCopyDeletingPathExtension(kCFAllocatorDefault, path);
  if (!stripped) return nullptr;
  CFStringRef name = CFURLCopyLastPathComponent(stripped);
  CFRelease(stripped);
  return name;
}

}  // namespace

// Fills a new document in stages: fields, photo settings, raw data, layers, selection and alpha,
// then profile, composite and metadata. The caller receives one reference on success and null in
// outCopy on failure.
int DocCreateCopy(CImageDoc* doc, bool shallow, CImageDoc** outCopy) {
  *outCopy = nullptr;
  // The holder frees the half-built copy on an early return; Detach at the end hands its reference
  // to the caller.
  QVRef<CImageDoc> copy(new CImageDoc);
  // A deep copy starts without path and name.
  if (shallow) {
    copy->SetPath(doc->GetPath());
    copy->SetName(doc->GetName());
  }
  CopyFields(doc, copy.get());
  if (ImageDocPhotoSettings* settings = doc->GetPhotoSettings()) {
    ImageDocPhotoSettings* settingsCopy = settings->createCopy(shallow);
    copy->SetPhotoSettings(settingsCopy);
    if (settingsCopy) settingsCopy->Release();
  }
  // Both kinds of copy get the same raw data pointer as the source.
  copy->setRawGPUData(doc->GetRawData());
  int err = CopyLayers(doc, copy.get(), shallow);
  if (err == 0) err = CopyParts(doc, copy.get(), shallow);
  if (err == 0) err = CopyAttached(doc, copy.get(), shallow);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  *outCopy = copy.Detach();
  return 0;
}

// The caller owns the one reference returned. Fields are listed here instead of going through
// DocCopyLayoutFields: tile sizes, fPlaneBytes and the next layer identifier are not taken over.
CImageDoc* DocCreateEmptyLayerDoc(CImageDoc* doc) {
  auto* empty = new CImageDoc;
  empty->SetImageMode(doc->GetColorSpaceType(), doc->GetDepth());
  empty->fPlanes = doc->GetNumPlanes();
  empty->fDensityUnit = doc->fDensityUnit;
  empty->fDensityX = doc->fDensityX;
  empty->fDensityY = doc->fDensityY;
  empty->SetImageBounds(doc->fBounds);
  empty->SetPath(doc->GetPath());
  if (doc->GetName()) empty->SetName(doc->GetName());
  empty->SetColorProfile(doc->GetColorProfile());
  empty->SetMetaData(doc->GetMetaData());
  empty->setRawGPUData(doc->GetRawData());
  empty->fSizeUnitX = doc->fSizeUnitX;
  empty->fSizeUnitY = doc->fSizeUnitY;
  empty->SetOptions(doc->GetOptions());
  empty->fOriginalDepth = doc->fOriginalDepth;
  empty->fLensCorrectionBurned = doc->fLensCorrectionBurned;
  return empty;
}

// On success the caller owns one reference in either case, whether outDoc is a new document or the
// source itself, and must release it.
int DocCreateNormalizedDoc(CImageDoc* doc, bool force, CImageDoc** outDoc) {
  *outDoc = nullptr;
  QVImageRef composite = doc->GetCompositeImage();
  bool rebuild = force || CFArrayGetCount(doc->GetLayers()) == 0 || doc->fStatus == 1;
  // Without a composite there is nothing to build the layer from, so even a forced call returns
  // the source.
  if (!rebuild || !composite) {
    doc->AddRef();
    *outDoc = doc;
    return 0;
  }
  QVRef<CImageDoc> normalized(DocCreateEmptyLayerDoc(doc));
  int32_t colorSpace = doc->GetColorSpaceType();
  int32_t planes = QVImageGetNumPlanes(composite);
  // Planes beyond the colour planes: colour space 2 with 5 planes gives 2, colour space 3 with 5
  // planes gives 1. Other colour spaces give 0, and too few planes give a negative number; both go
  // to the branch that adds a channel.
  int32_t extra = colorSpace == 2 ? planes - 3 : colorSpace == 3 ? planes - 4 : 0;
  QVImageRef image = nullptr;
  if (extra > 0) {
    // The composite already has an extra channel, so its pixels are shared, not copied. The retain
    // balances the release after SetImage.
    image = QVImageRetain(composite);
  } else {
    int err = QVImageCreateCopyAddingChannels(composite, 1, &image);
    if (err) {
      QVLogWithParams(1, CFSTR("QVDocument"), err, CFSTR("CImageDoc::CreateNormalizedDoc() "));
      return err;
    }
    // The added channel raises the plane count above the one copied from the source, so it is read
    // again from the new image.
    normalized->fPlanes = QVImageGetNumPlanes(image);
    extra = 1;
  }
  CFStringRef name = CopyBaseName(doc->GetPath());
  // AddLayer returns a pointer that belongs to the document, hence no release of the layer here.
  CImageLayer* layer = normalized->AddLayer(name, doc->fBounds, true, extra, 0, -1);
  if (name) CFRelease(name);
  layer->SetImage(image);
  QVImageRelease(image);
  *outDoc = normalized.Detach();
  return 0;
}
