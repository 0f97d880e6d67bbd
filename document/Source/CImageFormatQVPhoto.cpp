// The layered photo document through the format framework: reading for pixels or for a
// renderer, saving with sensor layers in their stored form, proxies at a requested size, and
// the proxy test.
#include "CImageFormatQVPhoto.h"

#include <algorithm>
#include <vector>

#include "CImageDoc.h"
#include "CImageDocRawData.h"
#include "CImageLayer.h"
#include "CImageMask.h"
#include "DocOps.h"
#include "ImageFormatFactory.h"
#include "LumoraLayeredSupport.h"
#include "MetaData.h"
#include "PSDDoc.h"
#include "QVColorProfile.h"
#include "QVFileMgr.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVPhotoComposite.h"

// Reads, saves and previews layered photo documents by driving a PSDDoc with fQVPhoto set, while
// the raw engine's function table does the work on layers that carry sensor or linear infos.
// CreateDoc picks one of two reads; both convert the sensor layers first, then reconcile the
// metadata, and turn the document last. SaveDoc writes a copy in which createSaveDoc has undone
// the turn of the sensor layers. Decode and IsProxyFile open a stream of their own from a URL and
// use neither the object's stream nor its options. The engine is set up by InitSupport before its
// functions are fetched, and its absence is an error only once a layer needs it.
QV_REGISTER_IMAGE_FORMAT(QVPhoto, CImageFormatQVPhoto);

namespace {

// A cancelled read or save is the user's choice, so it passes through without a log entry, as does
// 0.
void LogQVPhotoFailure(int err) {
  if (err && err != kQVResultCancelled)
    QVLogWithParams(0, CFSTR("ImageFormatQVPhoto"), err, CFSTR("Failed: %d.\n"), err);
}

// The layers of a document as a list that does not change while they are worked on.
template <class F>
int ForEachLayer(CImageDoc* doc, F&& work) {
  // The count is taken once, so layers that the work adds to the same document would not be
  // visited. The first non-zero result ends the walk and leaves the later layers as they were.
  for (int32_t i = 0, n = doc->GetLayerCount(); i < n; ++i)
    if (int err = work(doc->GetLayerAtIndex(i))) return err;
  return 0;
}

// Turns the document by the orientation and records it and the turned size in the metadata.
int TurnDocument(CImageDoc* doc, int32_t orientation) {
  // Orientations 0 and 1 need no turn. A value outside 0 to 8 neither turns the document nor
  // reaches the metadata, but the dimensions are still recorded.
  if (orientation >= 2 && orientation <= 8) {
    if (int err = DocRotateOrientation(doc, orientation)) return err;
  }
  if (MetaData* meta = doc->GetMetaData()) {
    // The size is read after the turn: a 4000 x 3000 document given a quarter turn is recorded as
    // 3000 x 4000.
    meta->SetDimensions({doc->GetWidth(), doc->GetHeight()});
    if (orientation >= 0 && orientation <= 8) meta->SetOrientation(QVMetaDataOrientation(orientation));
  }
  return 0;
}

// The options' orientation, or the metadata's when the options give none.
int32_t OrientationFor(const CImageFormatOptions* options, const CImageDoc* doc) {
  // An fOrientation of 0 counts as not given, so it cannot be used to ask for an unturned document
  // when the metadata holds an orientation.
  int32_t orientation = options ? options->fOrientation : 0;
  QVMetaDataOrientation stored = 0;
  if (orientation == 0 && doc->GetMetaData() && doc->GetMetaData()->GetOrientation(&stored)) orientation = stored;
  return orientation;
}

// The quarter or half turn (QVImageCreateRotatedImage's code) that takes an image shown with
// the orientation back to how the sensor saw it; 0 when none applies.
int32_t TurnBackCode(int32_t orientation) {
  // A half turn (3) undoes itself, while the quarter turns 6 and 8 each need the turn the other
  // way, hence their different codes.
  switch (orientation) {
    case 3:
      return 4;
    case 6:
      return 3;
    case 8:
      return 2;
    default:
      return 0;
  }
}

// The caller owns a new image in either case and must release it; code 0 also goes through a copy,
// so the result can be handed to the engine for writing.
int TurnedCopy(QVImageRef image, int32_t code, QVImageRef* outImage) {
  if (code == 0) return QVImageCreateCopy(image, outImage);
  return QVImageCreateRotatedImage(image, code, outImage);
}

// Releases its image on every way out of a scope, and its address is passed to creating functions
// as their output. It must not be copied, as both copies would release the same reference.
struct ImageRef {
  QVImageRef image = nullptr;
  ~ImageRef() {
    if (image) QVImageRelease(image);
  }
};

// The first plane of a sensor layer's image as the mosaic of its sensor info.
int TakeMosaic(QVImageRef image, QVCFAImageInfoRef cfa) {
  _QVImageCreateParams params{};
  if (int err = QVImageGetCreateParams(image, &params)) return err;
  // The other parameters, the bounds among them, stay those of the layer's image, so the mosaic
  // lines up with it sample for sample.
  params.depth = 16;
  params.channels = 1;
  params.colorSpaceType = kQVColorSpaceGray;
  params.transparency = 0;
  if (params.dataSourceType == kQVImageDataSourceSolidFill) params.dataSourceType = kQVImageDataSourceMemory;
  ImageRef mosaic;
  if (int err = QVImageCreateWithParams3(&params, &mosaic.image)) return err;
  // The row buffer holds 16-bit samples and rows are read as stored, so an image of another depth
  // is refused before the first read.
  if (QVImageGetDepth(image) != 16) return kQVResultUnsupportedFormat;
  const _QVRect bounds = params.bounds;
  std::vector<uint16_t> row(size_t(bounds.width));
  const int32_t lo = QVImageGetLoPlane(image);
  for (int32_t y = 0; y < bounds.height; ++y) {
    // Rows are addressed in the image's own coordinates: with bounds.y 10 and height 3 the lines
    // are 10, 11 and 12.
    const _QVRect line = {bounds.x, bounds.y + y, bounds.width, 1};
    if (int err = QVImageRead2(image, line, lo, lo, row.data(), 0, 0)) return err;
    if (int err = QVImageWrite2(mosaic.image, line, 0, 0, row.data(), 0, 0)) return err;
  }
  // Set only after all rows are copied, so a failed read or write leaves the sensor info with the
  // image it had.
  QVCFAImageInfoSetImage(cfa, mosaic.image);
  return 0;
}

}  // namespace

CImageFormatQVPhoto::CImageFormatQVPhoto() { fType = kQVImageFormatQVPhoto; }

int CImageFormatQVPhoto::SetConfigFiles(CFURLRef cameraList, CFURLRef cameraSpec, CFURLRef isoSpec) {
  return LumoraLayeredSupport::SetConfigFiles(cameraList, cameraSpec, isoSpec);
}

int CImageFormatQVPhoto::InitSupport() { return LumoraLayeredSupport::InitSupport(); }

// Without options the work runs on one thread.
int32_t CImageFormatQVPhoto::ThreadCount() const { return fOptions ? fOptions->fThreadCount : 1; }

int CImageFormatQVPhoto::CreateDoc(CImageDoc** outDoc) {
  if (!outDoc) return kQVResultBadParam;
  *outDoc = nullptr;
  if (!fStream) return kQVResultInvalidRequest;
  InitSupport();  // the engine is needed only by documents with sensor or linear layers
  CImageDoc* doc = nullptr;
  // The read for a renderer keeps the sensor infos and leaves linear layers unrendered; the other
  // read removes the sensor infos and renders the linear layers to finished pixels.
  int err = fOptions && fOptions->fLoadGPUData ? CreateDocGPU(&doc) : CreateDocPixels(&doc);
  if (err == 0) err = AssignColorProfile(doc);
  if (err) {
    // A document can exist here although the call failed, namely when only the profile could not
    // be assigned. It is released, and the caller's pointer stays null.
    if (doc) doc->Release();
    LogQVPhotoFailure(err);
    return err;
  }
  // Comes after the read and the conversion, and its result is not looked at, so a sidecar that
  // cannot be read does not fail the document.
  if (fFilePath) ReadSidecarFile(fFilePath, doc);
  *outDoc = doc;
  return 0;
}

// Takes just a few switches from the options instead of passing them on whole. Without options,
// proxies are drawn up to full size and the composite is loaded.
int CImageFormatQVPhoto::CreateDocGPU(CImageDoc** outDoc) {
  QVRef<PSDDoc> reader(new PSDDoc());
  reader->SetProgress(fProgress);
  reader->fQVPhoto = true;
  reader->SetThreadCount(ThreadCount());
  reader->SetConvertProxyToFullSize(fOptions ? fOptions->fConvertProxyToFullSize != 0 : true);
  reader->fAlwaysLoadComposite = fOptions ? fOptions->fAlwaysLoadComposite != 0 : true;
  CImageDoc* read = nullptr;
  if (int err = reader->CreateDoc(fStream, false, &read)) return err;
  // Takes over the reader's reference, so the early returns below release the document; Detach
  // hands it to the caller at the end.
  QVRef<CImageDoc> doc(read);
  if (int err = convertReadDoc(doc.get(), true, ThreadCount(), fProgress)) return err;
  ReconcileMetaData(doc.get());
  if (int err = TurnDocument(doc.get(), OrientationFor(fOptions, doc.get()))) return err;
  *outDoc = doc.Detach();
  return 0;
}

// The read that ends in display-ready pixels. The order is sensor layers, proxy enlargement,
// linear layers, metadata, turn; each step works on what the one before it left.
int CImageFormatQVPhoto::CreateDocPixels(CImageDoc** outDoc) {
  QVRef<PSDDoc> reader(new PSDDoc());
  reader->SetProgress(fProgress);
  reader->fQVPhoto = true;
  // Passed before the single switches that follow, so those have the last word.
  reader->SetOptions(fOptions);
  reader->fKeepSmartPhotoChild = fOptions && fOptions->fLoadCompleteSmartPhoto;
  reader->fLoadLayers = !(fOptions && fOptions->fCompositeOnly);
  // Without layers the composite is what the read is for.
  if (!reader->fLoadLayers) reader->fAlwaysLoadComposite = true;
  // In either case the layers come without pixels, and both the sensor conversion and the linear
  // rendering below are skipped.
  const bool skipPixels = fOptions && ((fOptions->fPreviewTypes & 0x100) || fOptions->fMetaDataOnly);
  reader->fSkipAllPixels = skipPixels;
  reader->SetThreadCount(ThreadCount());
  // The sensor layers are converted before a scaled proxy is drawn up to full size.
  reader->SetConvertProxyToFullSize(false);
  CImageDoc* read = nullptr;
  if (int err = reader->CreateDoc(fStream, false, &read)) return err;
  QVRef<CImageDoc> doc(read);
  if (!skipPixels) {
    if (int err = convertReadDoc(doc.get(), false, ThreadCount(), fProgress)) return err;
  }
  // The enlarged document replaces the proxy, whose reference is dropped by the assignment. Its
  // linear layers are sharpened here, while they are still linear, because the engine renders them
  // further down.
  if (doc->fScaledProxy) {
    CImageDoc* full = nullptr;
    if (int err = DocCreateFullSizeProxyDoc(doc.get(), &full)) return err;
    DocSharpenResizedLinearProxyLayers(full, ThreadCount(), false);
    doc = QVRef<CImageDoc>(full);
  }
  // Linear layers are rendered before the document is turned, so it is turned only once.
  if (reader->fLoadLayers && !skipPixels) {
    const LumoraLayeredFunctions* engine = LumoraLayeredSupport::Functions();
    const int32_t transparency = fOptions && fOptions->fAddTransparency ? 1 : 0;
    int err = ForEachLayer(doc.get(), [&](CImageLayer* layer) -> int {
      QVLinearImageInfoRef info = layer->GetLinearImageInfo();
      if (!info || !layer->GetImage()) return 0;
      // Checked per layer and not up front, so a document without linear layers opens without the
      // engine.
      if (!engine) return kQVResultInvalidRequest;
      QVImageRef rendered = nullptr;
      int result = engine->decodeLinearRGB(layer->GetImage(), info, ThreadCount(), transparency, fProgress, &rendered);
      if (result) return result;
      layer->SetImage(rendered);
      QVImageRelease(rendered);
      // The pixels are display-ready now: a linear description beside them would have them
      // rendered a second time by the next reader of a saved copy.
      layer->SetLinearImageInfo(nullptr);
      // Made after the new image is set, so that the mips come from the rendered pixels and not
      // from the linear ones.
      return layer->CreateMips();
    });
    if (err) return err;
  }
  // Has to precede the turn, since OrientationFor may take the orientation from the metadata that
  // is reconciled here.
  ReconcileMetaData(doc.get());
  if (int err = TurnDocument(doc.get(), OrientationFor(fOptions, doc.get()))) return err;
  *outDoc = doc.Detach();
  return 0;
}

// For each layer with a sensor info, the first plane of its image becomes the info's mosaic, the
// engine rebuilds the image from it, and image and mask are turned by the sensor info's
// orientation. createSaveDoc goes the opposite way, so a change to the geometry here needs its
// counterpart there.
int CImageFormatQVPhoto::convertReadDoc(CImageDoc* doc, bool keepCFA, int32_t threadCount, QVProgressRef progress) {
  const LumoraLayeredFunctions* engine = LumoraLayeredSupport::Functions();
  int err = ForEachLayer(doc, [&](CImageLayer* layer) -> int {
    QVCFAImageInfoRef cfa = layer->GetCFAImageInfo();
    if (!cfa) return 0;
    QVImageRef image = layer->GetImage();
    if (image) {
      if (!engine) return kQVResultInvalidRequest;
      // The mosaic must be taken first: the engine is then given the same image to fill, and the
      // sensor samples in its first plane would be lost.
      if (int e = TakeMosaic(image, cfa)) return e;
      if (int e = engine->convertCFAToChroma(nullptr, cfa, threadCount, progress, image)) return e;
      const int32_t orientation = QVCFAImageInfoGetOrientation(cfa);
      ImageRef upright;
      if (int e = CreateOrientedImage(image, orientation, QVImageGetDataSourceType(image), &upright.image)) return e;
      layer->SetImage(upright.image);
      // A quarter turn swaps width and height, so both rectangles follow the turned image; the old
      // ones would no longer match its pixels.
      layer->SetBounds(QVImageGetBounds(upright.image));
      layer->SetOrigRect100(QVImageGetBounds(upright.image));
      // The mask was stored in the sensor's geometry like the pixels. Left unturned, it would
      // cover the wrong part of the layer.
      if (CImageMask* mask = layer->GetLayerMask(); mask && mask->GetImage()) {
        ImageRef turned;
        QVImageRef maskImage = mask->GetImage();
        if (int e = CreateOrientedImage(maskImage, orientation, QVImageGetDataSourceType(maskImage), &turned.image))
          return e;
        mask->SetImage(turned.image);
        mask->SetBounds(QVImageGetBounds(turned.image));
      }
    }
    // Also reached by a layer that has a sensor info but no image, which then loses the info
    // without any conversion.
    if (!keepCFA) layer->SetCFAImageInfo(nullptr);
    return 0;
  });
  LogQVPhotoFailure(err);
  return err;
}

// Works on a copy because saving replaces layer images, bounds and sensor infos, which the open
// document must keep. On failure outDoc stays null and the copy is released.
int CImageFormatQVPhoto::createSaveDoc(CImageDoc* doc, bool fillChroma, int32_t threadCount, QVProgressRef progress,
                                       CImageDoc** outDoc) {
  *outDoc = nullptr;
  CImageDoc* copied = nullptr;
  if (int err = DocCreateCopy(doc, true, &copied)) return err;
  QVRef<CImageDoc> copy(copied);
  // What the copy does not carry over: the smart photo's child and the masks' original rectangles.
  if (!copy->GetChildDoc() && doc->GetChildDoc()) copy->SetChildDoc(doc->GetChildDoc());
  for (int32_t i = 0, n = std::min(doc->GetLayerCount(), copy->GetLayerCount()); i < n; ++i) {
    CImageMask* from = doc->GetLayerAtIndex(i)->GetLayerMask();
    CImageMask* to = copy->GetLayerAtIndex(i)->GetLayerMask();
    if (from && to) to->SetOrigRect100(from->GetOrigRect100());
  }
  const LumoraLayeredFunctions* engine = LumoraLayeredSupport::Functions();
  int err = ForEachLayer(copy.get(), [&](CImageLayer* layer) -> int {
    QVCFAImageInfoRef cfa = layer->GetCFAImageInfo();
    if (!cfa) return 0;
    QVLumoraData* data = layer->GetRawData() ? layer->GetRawData()->GetRecord() : nullptr;
    // Sensor data is present when the info holds a mosaic or the layer's raw record is marked as
    // raw. The record may be missing, and data is then null.
    const bool sensorData = QVCFAImageInfoGetImage(cfa) || (data && data->isRaw);
    // Without a chroma fill, sensor data or an image there is no stored form to make. The info
    // goes, so the layer is written as ordinary pixels and convertReadDoc leaves it alone on
    // reading.
    if (!fillChroma || !sensorData || !layer->GetImage()) {
      layer->SetCFAImageInfo(nullptr);
      return 0;
    }
    if (!engine) return kQVResultInvalidRequest;
    // For an info with orientation 6, reading turned the layer a quarter turn; code 3 takes it
    // back, so that its samples line up with the sensor data again.
    const int32_t code = TurnBackCode(QVCFAImageInfoGetOrientation(cfa));
    ImageRef turned;
    if (int e = TurnedCopy(layer->GetImage(), code, &turned.image)) return e;
    // The engine writes into the turned image made above, not into the image the layer held until
    // now.
    if (int e = engine->fillChromaWithCFA(data, cfa, threadCount, progress, turned.image)) return e;
    layer->SetImage(turned.image);
    layer->SetBounds(QVImageGetBounds(turned.image));
    if (CImageMask* mask = layer->GetLayerMask(); mask && mask->GetImage()) {
      ImageRef turnedMask;
      // Uses the same code as the pixels, so that mask and image stay in one geometry and are
      // turned together at the next read.
      if (int e = TurnedCopy(mask->GetImage(), code, &turnedMask.image)) return e;
      mask->SetImage(turnedMask.image);
      mask->SetBounds(QVImageGetBounds(turnedMask.image));
    }
    return 0;
  });
  if (err) {
    LogQVPhotoFailure(err);
    return err;
  }
  // A document without layers (a new, blank canvas) keeps its pixels whole in a layer of its own
  // size and depth: the file's composite is a reduced 8-bit JPEG, which would come back as the
  // only picture, half the size and at another depth than the document it reopens in.
  if (copy->GetLayerCount() == 0) {
    if ((err = AddWholeLayer(copy.get(), doc->GetNumPlanes()))) {
      LogQVPhotoFailure(err);
      return err;
    }
  }
  *outDoc = copy.Detach();
  return 0;
}

int CImageFormatQVPhoto::AddWholeLayer(CImageDoc* doc, int32_t planes) {
  const _QVRect bounds = doc->fBounds;
  const int32_t colours = doc->GetColorSpaceType() == kQVColorSpaceGray ? 1 : 3;
  // Planes beyond the colours mean transparency: an RGB document with 4 planes gives 4 > 3 and
  // alpha 1, a gray one with a single plane gives 0.
  const int32_t alpha = planes > colours ? 1 : 0;
  CImageLayer* layer = doc->AddLayer(doc->GetName() ? doc->GetName() : CFSTR("Layer"), bounds, true, alpha, 0, 0);
  if (!layer) return kQVResultNotCreated;
  QVImageRef composite = doc->GetCompositeImage();
  // The composite serves as the layer only when bounds, depth and planes all agree with the
  // document; a reduced or 8-bit one would lose resolution or depth, so it is drawn into a new
  // image instead.
  const bool whole = composite && QVRectEqual(QVImageGetBounds(composite), bounds) &&
                     QVImageGetDepth(composite) == doc->GetDepth() && QVImageGetNumPlanes(composite) == planes;
  if (whole) {
    layer->SetImage(composite);
    return 0;
  }
  // Transparent (or black without transparency) where the document holds no pixels of its own.
  QVImageRef image = nullptr;
  if (int err = QVImageCreateWithParams2(bounds, doc->GetDepth(), planes, doc->GetColorSpaceType(), alpha,
                                         kQVImageDataSourceTiled, &image))
    return err;
  // The fill comes before the blit, so that a document without any composite still gets defined
  // pixels.
  int err = QVImageFill(image, 0);
  if (err == 0 && composite)
    err = QVImageBlit(composite, QVImageGetBounds(composite), image, bounds, kQVBlitModeBilinear2);
  // The layer gets the image only when fill and blit succeeded; the local reference is released
  // either way.
  if (err == 0) layer->SetImage(image);
  QVImageRelease(image);
  return err;
}

int CImageFormatQVPhoto::SaveDoc(CImageDoc* doc) {
  if (!doc) return kQVResultBadParam;
  if (!fStream) return kQVResultInvalidRequest;
  QVRef<PSDDoc> writer(new PSDDoc());
  writer->SetProgress(fProgress);
  writer->fQVPhoto = true;
  // Without options the writer keeps its own thread count, JPEG quality and compression.
  if (fOptions) {
    writer->SetThreadCount(fOptions->fThreadCount);
    writer->fJpegQuality = fOptions->fJpegQuality;
    writer->fCompression = int16_t(fOptions->fCompressType);
  }
  InitSupport();  // needed only for sensor layers; createSaveDoc reports its absence there
  // Runs on the caller's document before the copy is made, so that the copy is taken from the
  // synchronised metadata.
  int err = SyncMetaDataForWrite(doc, false);
  CImageDoc* toWrite = nullptr;
  if (err == 0) err = createSaveDoc(doc, true, ThreadCount(), fProgress, &toWrite);
  if (err == 0) {
    err = writer->WriteDoc(toWrite, kQVImageFormatQVPhoto, fStream);
    // The copy has served its purpose whether or not the write succeeded.
    toWrite->Release();
  }
  // Stays untouched when the save failed.
  if (err == 0) fWroteMetaData = doc->GetMetaData() != nullptr;
  LogQVPhotoFailure(err);
  return err;
}

int CImageFormatQVPhoto::AssignColorProfile(CImageDoc* doc) {
  QVColorProfileRef profile = doc->GetColorProfile();
  CFStringRef name = profile ? QVColorProfileGetICCName(profile) : nullptr;
  auto setPP22 = [&] {
    if (MetaData* meta = doc->GetMetaData())
      QVMetaDataSetColorSpace(reinterpret_cast<QVMetaDataRef>(meta), int32_t(kQVColorProfileStandardProPhoto22));
  };
  // A named profile is kept, whatever it is. The metadata's colour space is set only when that
  // name is the gamma 2.2 ProPhoto one; a missing or nameless profile is replaced below.
  if (name) {
    if (CFStringCompare(name, kQVColorProfileNameProPhoto22, 0) == kCFCompareEqualTo) setPP22();
    return 0;
  }
  setPP22();
  QVColorProfileRef pp22 = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  if (!pp22) return kQVResultStandardProfileMissing;
  doc->SetColorProfile(pp22);
  QVColorProfileRelease(pp22);
  return 0;
}

// Reads the layers and keeps the composite as undecoded JPEG, converts and turns the layers,
// scales them into the target, and only then decodes the composite for the requested size. Linear
// layers are not rendered: they keep their linear info for the caller. When the file has no usable
// composite, outImage can stay null although the call succeeds.
int CImageFormatQVPhoto::Decode(CFURLRef url, int32_t orientation, int32_t threadCount, QVProgressRef progress,
                                _QVSize requestedSize, QVImageRef* outImage, CImageDoc** outDoc) {
  *outImage = nullptr;
  *outDoc = nullptr;
  InitSupport();
  QVStreamRef stream = QVStreamCreateForFile(url, CFSTR("rb"));
  if (!stream) return kQVResultNoMemory;
  // Set up before the stream is opened, so each return from here on closes and releases it,
  // including the one after a failed open.
  struct StreamHolder {
    QVStreamRef s;
    ~StreamHolder() {
      QVStreamClose(s);
      QVStreamRelease(s);
    }
  } held{stream};
  QVRef<PSDDoc> reader(new PSDDoc());
  reader->fAddTransparency = false;
  reader->fAlwaysLoadComposite = true;
  // The JPEG stays with the reader until CreateDecodedCompositeImage below, so the reader has to
  // live that long.
  reader->fDecodeCompositeJPEG = false;
  reader->SetProgress(progress);
  reader->fQVPhoto = true;
  reader->SetThreadCount(threadCount);
  CImageDoc* read = nullptr;
  int err = QVStreamOpen(stream);
  if (err == 0) err = reader->CreateDoc(stream, false, &read);
  if (err) {
    LogQVPhotoFailure(err);
    return err;
  }
  QVRef<CImageDoc> source(read);
  if ((err = convertReadDoc(source.get(), false, threadCount, progress)) ||
      (err = TurnDocument(source.get(), orientation)))
    return err;

  // Scale: fit the document into the requested size.
  const _QVRect bounds = {0, 0, source->GetWidth(), source->GetHeight()};
  float scale = 1.0f;
  if (requestedSize.width || requestedSize.height)
    scale = QVRectCalcScaleFactor(bounds, {0, 0, requestedSize.width, requestedSize.height});
  // At scale 1 the target is the source itself and its layers are updated in place; otherwise a
  // new document with the source's mode, density, metadata and profile receives the scaled layers.
  QVRef<CImageDoc> target = source;
  if (scale != 1.0f) {
    target = QVRef<CImageDoc>(new CImageDoc);
    target->SetImageBounds(QVPhotoCreateScaledREven(bounds, scale));
    target->SetImageMode(kQVColorSpaceRGB, source->GetDepth());
    target->fPlanes = source->GetNumPlanes();
    target->fDensityUnit = source->fDensityUnit;
    target->fDensityX = source->fDensityX;
    target->fDensityY = source->fDensityY;
    target->SetMetaData(source->GetMetaData());
    target->SetColorProfile(source->GetColorProfile());
    target->fScaledProxy = source->fScaledProxy;
  }
  err = ForEachLayer(source.get(), [&](CImageLayer* layer) -> int {
    if (!layer->GetImage()) return 0;
    ImageRef scaled;
    if (int e = QVPhotoCreateScaledImage(layer->GetImage(), threadCount, kQVBlitModeBilinear2, &scaled.image, scale))
      return e;
    CImageLayer* into = layer;
    if (scale != 1.0f) {
      // Each layer is added at the current count, which is the end, so the source's order is kept.
      into = target->AddLayer(layer->GetName(), QVImageGetBounds(scaled.image), false,
                              QVImageGetTransparency(scaled.image) ? 1 : 0, 0, target->GetLayerCount());
      if (!into) return kQVResultNotCreated;
      // The scaled layer remembers the bounds it had at full size.
      into->SetOrigRect100(layer->GetBounds());
      if (CImageMask* mask = layer->GetLayerMask(); mask && mask->GetImage()) {
        CImageMask* proxy = nullptr;
        // The mask is scaled by the same factor as its layer and tied to the new layer's id. At
        // scale 1 the layer keeps the mask it has.
        if (int e = mask->CreateProxyMask(into->fPSLayerID, scale, &proxy)) return e;
        proxy->fMaskType = 1;
        into->AddMask(proxy);
        proxy->Release();
      }
    }
    into->SetImage(scaled.image);
    into->SetLinearImageInfo(layer->GetLinearImageInfo());
    into->SetRawData(nullptr);
    return 0;
  });
  if (err) return err;

  ImageRef composite;
  if ((err = reader->CreateDecodedCompositeImage(requestedSize, progress, &composite.image)) == 0) {
    ImageRef upright;
    // The composite is decoded after TurnDocument has run, so it needs a turn of its own.
    if ((err = CreateOrientedImage(composite.image, orientation, kQVImageDataSourceMemory, &upright.image))) return err;
    target->SetCompositeImage(upright.image);
    *outImage = QVImageRetain(upright.image);
  } else if (err != kQVResultInvalidRequest) {
    return err;
  }
  target->SetPath(url);
  *outDoc = target.Detach();
  return 0;
}

bool CImageFormatQVPhoto::IsProxyFile(CFURLRef url) {
  if (!url) return false;
  CFStringRef ext = QVFileMgrGetNormalizedExtCopy(url);
  const bool ours = ext && CFStringCompare(ext, CFSTR("qvphoto"), kCFCompareCaseInsensitive) == kCFCompareEqualTo;
  if (ext) CFRelease(ext);
  if (!ours) return false;
  QVStreamRef stream = QVStreamCreateForFile(url, CFSTR("rb"));
  if (!stream) return false;
  bool proxy = false;
  if (QVStreamOpen(stream) == 0) {
    QVRef<PSDDoc> reader(new PSDDoc());
    // Just the proxy flag is wanted, so layer pixels, composite and thumbnail are all left out to
    // keep the test cheap.
    reader->fSkipLayerPixels = true;
    reader->fAlwaysLoadComposite = false;
    reader->fReadThumbnail = false;
    reader->fQVPhoto = true;
    // The flag is read from the document as stored, as in CreateDocPixels, which also turns the
    // enlargement off before testing fScaledProxy.
    reader->SetConvertProxyToFullSize(false);
    CImageDoc* doc = nullptr;
    if (reader->CreateDoc(stream, false, &doc) == 0) {
      proxy = doc->fScaledProxy;
      doc->Release();
    }
  }
  QVStreamClose(stream);
  QVStreamRelease(stream);
  return proxy;
}
