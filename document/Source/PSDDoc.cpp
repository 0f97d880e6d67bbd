// The layered-file reader and writer object: its switches, options and the work after a
// read (smart photo child, full-size proxy).
#include "PSDDoc.h"

#include "CChannelGroup.h"
#include "CImageDoc.h"
#include "CImageFormat.h"
#include "CImageFormatOptions.h"
#include "DocOps.h"
#include "PSDLayerRec.h"
#include "QVLog.h"

// Owns one document, its layer records and the kept composite through a read, and turns the result
// into the document the caller receives. CreateDoc makes the empty document, lets ReadDoc fill it,
// then passes it to FinishRead, which may hand out the nested child or a full-size copy instead.
// Switches must be set before the read: SetOptions takes them from the caller, CopyOptions passes
// them to readers of nested files. Documents handed out carry a reference of their own, so they
// outlive this object.
PSDDoc::PSDDoc()
    : fLayerRecs(DocNewCoreArray()), fAlphaNames(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks)) {}

PSDDoc::~PSDDoc() {
  if (fDoc) fDoc->Release();
  if (fProgress) QVProgressRelease(fProgress);
  CFRelease(fLayerRecs);
  CFRelease(fAlphaNames);
  if (fComposite) QVImageRelease(fComposite);
  if (fCompositeData) CFRelease(fCompositeData);
}

void PSDDoc::SetDoc(CImageDoc* doc) {
  // Retained before the old one is released, so setting the document already held cannot destroy
  // it in between.
  if (doc) doc->AddRef();
  if (fDoc) fDoc->Release();
  fDoc = doc;
}

void PSDDoc::SetProgress(QVProgressRef progress) {
  if (progress) QVProgressRetain(progress);
  if (fProgress) QVProgressRelease(fProgress);
  fProgress = progress;
}

int PSDDoc::SetOptions(CImageFormatOptions* options) {
  if (!options) return 0;
  fLoad8As16 = options->fLoad16Bit != 0;
  fLoad16As15 = options->fLoad15Bit != 0;
  fNormalizeMasks = options->fNormalizePSDLayerMasks != 0;
  // Only ever raises the count: with 4 threads set, an option of 2 leaves 4.
  if (options->fThreadCount > fThreadCount) fThreadCount = options->fThreadCount;
  if (options->fAddTransparency) fAddTransparency = true;
  if (options->fNoMetaData) fReadMetaData = false;
  fReadThumbnail = !options->fSkipThumbnail;
  if (options->fCompositeOnly && fQVPhoto) fLoadLayers = false;
  if (options->fMetaDataOnly) {
    fAlwaysLoadComposite = false;
    fLoadLayers = false;
  }
  // Comes after the metadata-only step, which clears this switch, so a caller asking for both
  // still gets the composite but no layers.
  if (options->fAlwaysLoadComposite) fAlwaysLoadComposite = true;
  return 0;
}

void PSDDoc::CopyOptions(PSDDoc* other) const {
  other->fLoad8As16 = fLoad8As16;
  other->fLoad16As15 = fLoad16As15;
  other->fNormalizeMasks = fNormalizeMasks;
  other->fAddTransparency = fAddTransparency;
  other->fReadMetaData = fReadMetaData;
  other->fReadThumbnail = fReadThumbnail;
  other->fLoadLayers = fLoadLayers;
  other->fAlwaysLoadComposite = fAlwaysLoadComposite;
  other->fSkipLayerPixels = fSkipLayerPixels;
  other->fSkipAllPixels = fSkipAllPixels;
  other->fThreadCount = fThreadCount;
  // One level deeper than this reader: the outer file is 0, its child 1, a child inside that 2,
  // which is still within kPSDMaxNesting.
  other->fNesting = fNesting + 1;
}

void PSDDoc::SetCompositeData(CFDataRef data) {
  if (data) CFRetain(data);
  if (fCompositeData) CFRelease(fCompositeData);
  fCompositeData = data;
}

void PSDDoc::AddLayer(PSDLayerRec* record) { CFArrayAppendValue(fLayerRecs, record); }

CImageDoc* PSDDoc::MakeDoc() {
  if (!fDoc) fDoc = new CImageDoc();
  return fDoc;
}

PSDLayerRec* PSDDoc::GetLayerWithUniqueID(CFStringRef identifier) const {
  if (!identifier) return nullptr;
  for (CFIndex i = 0, n = CFArrayGetCount(fLayerRecs); i < n; ++i) {
    auto* record = static_cast<PSDLayerRec*>(const_cast<void*>(CFArrayGetValueAtIndex(fLayerRecs, i)));
    if (record->GetUniqueID() && CFEqual(record->GetUniqueID(), identifier)) return record;
  }
  return nullptr;
}

int PSDDoc::CreateDoc(QVStreamRef stream, bool reconcile, CImageDoc** outDoc) {
  if (!outDoc) return kQVResultBadParam;
  *outDoc = nullptr;
  if (!stream) return kQVResultInvalidRequest;
  MakeDoc();
  int err = ReadDoc(stream, reconcile);
  if (err) {
    if (err != kQVResultCancelled) QVLogWithParams(0, CFSTR("PSDDoc"), err, CFSTR("Reading failed: %d.\n"), err);
    return err;
  }
  return FinishRead(outDoc);
}

int PSDDoc::FinishRead(CImageDoc** outDoc) {
  QVRef<CImageDoc> doc = QVRef<CImageDoc>::Retain(fDoc);
  CImageDoc* child = doc->GetChildDoc();
  // ReadNestedDoc sets fKeepSmartPhotoChild on its reader, so a nested smart photo comes back with
  // its own child and only the outermost read swaps.
  if (child && doc->fSmartPhoto && !fKeepSmartPhotoChild) {
    if (doc->GetCompositeImage()) {
      QVColorProfileRef pp22 = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
      if (pp22) {
        int err = DocConvertColorProfile(doc.get(), pp22, fThreadCount, fProgress);
        QVColorProfileRelease(pp22);
        if (err) return err;
      }
    }
    child->SetCompositeImage(doc->GetCompositeImage());
    // IsSmartPhotoPSD reads this flag from the document returned here, which is now the child, so
    // the mark has to move along with the composite.
    child->fSmartPhoto = true;
    // The outer document stays alive through fDoc, so the child is still valid when its own
    // reference is taken.
    doc = QVRef<CImageDoc>::Retain(child);
  }
  if (doc->fScaledProxy && fConvertProxyToFullSize) {
    CImageDoc* full = nullptr;
    int err = DocCreateFullSizeProxyDoc(doc.get(), &full);
    if (err) return err;
    DocSharpenResizedLinearProxyLayers(full, fThreadCount, false);
    *outDoc = full;
    return 0;
  }
  *outDoc = doc.Detach();
  return 0;
}

int PSDDoc::CreateDocReadResourceBlocks(QVStreamRef stream, uint64_t length, CImageDoc** outDoc) {
  if (!outDoc) return kQVResultBadParam;
  *outDoc = nullptr;
  if (!stream) return kQVResultInvalidRequest;
  MakeDoc();
  // Resource numbers are stored high byte first: 26992 is the bytes 69 70 in hex, which would read
  // as 28777 in the other order.
  QVStreamSetByteOrder(stream, kQVStreamByteOrderBigEndian);
  int err = ReadResources(stream, length);
  if (err) return err;
  fDoc->AddRef();
  *outDoc = fDoc;
  return 0;
}

int PSDDoc::IsSmartPhotoPSD(CFURLRef url, bool* outSmartPhoto) {
  if (!url || !outSmartPhoto) return kQVResultBadParam;
  *outSmartPhoto = false;
  QVStreamRef stream = QVStreamCreateForFile(url, CFSTR("r"));
  if (!stream) return kQVResultNoMemory;
  int err = QVStreamOpen(stream);
  if (err == 0) {
    QVRef<PSDDoc> reader(new PSDDoc());
    // The flag comes from the resources, so no pixels are needed.
    reader->fSkipAllPixels = true;
    CImageDoc* doc = nullptr;
    err = reader->CreateDoc(stream, false, &doc);
    if (err == 0) {
      *outSmartPhoto = doc->fSmartPhoto;
      doc->Release();
    }
  }
  QVStreamClose(stream);
  QVStreamRelease(stream);
  return err;
}
