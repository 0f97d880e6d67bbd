// Reading a DNG into a one-layer document: metadata and the camera colour record from the DNG
// library, camera-linear data kept with its linear description or a rendered composite.
#include <CoreFoundation/CFArray.h>

#include <cmath>
#include <cstring>

#include "CImageDoc.h"
#include "CImageFormatDNG.h"
#include "CImageLayer.h"
#include "MetaData.h"
#include "QVColorProfile.h"
#include "QVFileMgr.h"
#include "QVLocale.h"
#include "QVLog.h"
#include "QVMetaData.h"

namespace {
constexpr int32_t kDNGImageFormatRaw = 5;
// Set on the document when a 16-bit load is asked for and the file's depth is not 16.
constexpr int32_t kDNGDocOptionsConverted = 2;

// Passes the result through, so a return can log and answer in one step; success and a cancel are
// not logged.
int DNGReadResult(int result) {
  if (result != 0 && result != kQVResultCancelled) QV_LOG_EVENT(result);
  return result;
}

// Objects the read holds until it ends.
struct DNGReadHeld {
  CFStringRef name = nullptr;
  QVImageRef image = nullptr;
  QVLinearImageInfoRef info = nullptr;
  // Zeroed, because ReplaceText and the destructor release whatever non-null names they find here.
  _QVLumoraLensData lens{};
  // Runs on every way out of CreateDoc, so its early returns need no clean-up of their own for
  // these objects.
  ~DNGReadHeld() {
    if (name) CFRelease(name);
    if (image) QVImageRelease(image);
    if (info) QVLinearImageInfoRelease(info);
    for (CFStringRef s : {lens.cameraMake, lens.cameraModel, lens.lensMake, lens.lensModel})
      if (s) CFRelease(s);
  }
};

// Replaces a held string (retained) by another (retained here), for the lens and camera records.
void ReplaceText(CFStringRef* slot, CFStringRef value) {
  // Retaining first keeps the string alive when the slot already holds the same one. A null value
  // empties the slot.
  if (value) CFRetain(value);
  if (*slot) CFRelease(*slot);
  *slot = value;
}

// The lens record's camera and lens names made canonical by the metadata service.
int CorrectLensData(_QVLumoraLensData* lens) {
  // The look-up needs both make and model; with one missing the names stay as the file gave them.
  if (lens->cameraMake && lens->cameraModel) {
    CFStringRef make = nullptr, model = nullptr;
    bool found = false;
    int err = QVMetaDataCorrectCameraModel(lens->cameraMake, lens->cameraModel, &make, &model, &found);
    if (err) {
      if (make) CFRelease(make);
      if (model) CFRelease(model);
      return DNGReadResult(err);
    }
    // Only a found match changes the record, and each name only when the service gave one.
    if (found) {
      if (make) ReplaceText(&lens->cameraMake, make);
      if (model) ReplaceText(&lens->cameraModel, model);
    }
    // ReplaceText took its own references, so the ones received from the service are dropped
    // whether or not they were used.
    if (make) CFRelease(make);
    if (model) CFRelease(model);
  }
  int result = 0;
  if (lens->lensMake && lens->lensModel) {
    CFStringRef model = nullptr;
    bool found = false;
    result = QVMetaDataCorrectLensModel(lens->lensMake, lens->lensModel, &model, &found);
    // A failed lens look-up is logged here and also returned; the camera names corrected above
    // stay.
    if (result) QV_LOG_EVENT(result);
    if (found && model) ReplaceText(&lens->lensModel, model);
    if (model) CFRelease(model);
  }
  return result;
}
}  // namespace

// Works from the sensor's size in millimetres. With 2500 pixels per centimetre and 6000 x 4000
// pixels the sensor is 24 x 16 mm, its diagonal about 28.84 mm, and the factor 1.5.
float CImageFormatDNG::CropFactor(QVRational xResolution, QVRational yResolution, uint32_t unit, int32_t width,
                                  int32_t height) {
  if (xResolution.denominator == 0 || yResolution.denominator == 0 || xResolution.numerator == 0 ||
      yResolution.numerator == 0 || width <= 0 || height <= 0)
    return 0;
  // EXIF unit 3 is the centimetre and 2 the inch. Another unit gives 0, which makes both sides 0
  // and ends in the answer 0 below.
  const double mm = unit == 3 ? 10.0 : unit == 2 ? 25.4 : 0.0;
  // Resolutions are pixels per unit: the sensor is the image size over them, in millimetres.
  const double x =
      double(static_cast<uint32_t>(xResolution.numerator)) / static_cast<uint32_t>(xResolution.denominator);
  const double y =
      double(static_cast<uint32_t>(yResolution.numerator)) / static_cast<uint32_t>(yResolution.denominator);
  const double w = width / x * mm, h = height / y * mm;
  if (!(w > 0) || !(h > 0)) return 0;
  const double factor = 43.266617 / std::sqrt(w * w + h * h);
  // Rounded to two decimals, so 1.5262 becomes 1.53.
  return static_cast<float>(std::round(factor * 100.0) / 100.0);
}

// Copies the library's metadata record into three places: the document's metadata, the camera
// record and the lens record. CreateDoc must have checked the library and the open handle, parsed
// the file and set the document's bounds before. The document may have no metadata object; the
// camera and lens records are filled even then.
int CImageFormatDNG::LoadMetadata(CImageDoc* doc, _QVLumoraCameraData* camera, _QVLumoraLensData* lens) {
  const DNGLibraryFunctions* dng = Functions();
  _QVDNGMetaData m;
  // Zeroed first, so fields the library does not fill read as absent in the tests below.
  std::memset(&m, 0, sizeof m);
  int err = dng->getMetadata(fDNG, &m);
  if (err) {
    dng->metadataRelease(&m);
    return DNGReadResult(err);
  }
  MetaData* metaObject = doc->GetMetaData();
  auto* meta = reinterpret_cast<QVMetaDataRef>(metaObject);
  if (meta) {
    // An invalid orientation is not stored, so the document keeps what it had.
    if (QVMetaDataCheckOrientationValid(static_cast<QVMetaDataOrientation>(m.orientation)))
      QVMetaDataSetOrientation(meta, static_cast<QVMetaDataOrientation>(m.orientation));
    if (m.cameraMake) QVMetaDataSetMake(meta, m.cameraMake);
    if (m.cameraModel) QVMetaDataSetModel(meta, m.cameraModel);
    if (m.artist) {
      const void* one[] = {m.artist};
      CFArrayRef artists = CFArrayCreate(nullptr, one, 1, &kCFTypeArrayCallBacks);
      if (artists) {
        QVMetaDataSetArtists(meta, artists);
        CFRelease(artists);
      }
    }
    if (m.copyright) QVMetaDataSetCopyright(meta, m.copyright);
    if (m.userComment) QVMetaDataSetUserComments(meta, m.userComment);
    // Uncalibrated is taken as Adobe RGB and every other value as sRGB. The tag and the profile
    // set below follow the same choice; CreateDoc replaces both when it renders linear data.
    const bool adobe = m.colorSpace == kQVDNGColorSpaceUncalibrated;
    QVMetaDataSetColorSpace(meta, adobe ? kQVProfileAdobeRGB : kQVProfileSRGB);
    // A zero denominator marks a missing value here; such a rational is neither stored nor,
    // further down, divided.
    if (m.fNumber.denominator) QVMetaDataSetAperture(meta, m.fNumber);
    if (m.shutterSpeed.denominator) QVMetaDataSetShutterSpeed(meta, m.shutterSpeed);
    if (m.exposureBias.denominator) QVMetaDataSetExposureBias(meta, m.exposureBias);
    if (m.focalLength.denominator) QVMetaDataSetFocalLength(meta, m.focalLength);
    // Zero counts as not given for this and the following numbers, so a zero flash or metering
    // value is not stored.
    if (m.iso) QVMetaDataSetISO(meta, static_cast<int32_t>(m.iso));
    if (m.exposureProgram) QVMetaDataSetExposureProgram(meta, static_cast<int32_t>(m.exposureProgram));
    if (m.meteringMode) QVMetaDataSetMeteringMode(meta, static_cast<int32_t>(m.meteringMode));
    if (m.flash) QVMetaDataSetFlash(meta, static_cast<int32_t>(m.flash));
    if (m.whiteBalance) QVMetaDataSetWhiteBalance(meta, static_cast<int32_t>(m.whiteBalance));
    // Two bytes per sample are stored as 16 bits; CreateDoc reads this value back to choose the
    // depth it decodes to.
    if (m.bytesPerSample) QVMetaDataSetBitsPerSample(meta, static_cast<int32_t>(m.bytesPerSample * 8));
    // The focal-plane resolution gives the crop factor below; the photo keeps it, so that a save
    // writes it again and the file read back gives the same factor.
    if (m.focalPlaneXResolution.denominator && m.focalPlaneYResolution.denominator) {
      MetaDataModel* model = metaObject->GetModel();
      model->SetValueRational(kQVMetaDataNameSpaceGlobal, kQVMetaDataFocalPlaneXResolution, m.focalPlaneXResolution);
      model->SetValueRational(kQVMetaDataNameSpaceGlobal, kQVMetaDataFocalPlaneYResolution, m.focalPlaneYResolution);
      if (m.focalPlaneResolutionUnit)
        model->SetValueInt32(kQVMetaDataNameSpaceGlobal, kQVMetaDataFocalPlaneResolutionUnit,
                             static_cast<int32_t>(m.focalPlaneResolutionUnit));
    }
    QVColorProfileRef profile =
        QVColorProfileCreateStandard(adobe ? kQVColorProfileStandardAdobeRGB1998 : kQVColorProfileStandardSRGB);
    if (profile) {
      doc->SetColorProfile(profile);
      QVColorProfileRelease(profile);
    }
  }
  // The file's lens make is retained and a guessed one comes as a copy, so either way one
  // reference is owned here and released once below.
  CFStringRef lensMake = m.lensMake ? static_cast<CFStringRef>(CFRetain(m.lensMake))
                                    : (m.lensModel ? QVMetaDataGuessLensMakeCopy(m.lensModel) : nullptr);
  if (meta && lensMake) QVMetaDataSetLensMake(meta, lensMake);
  if (meta && m.lensModel) QVMetaDataSetLensModel(meta, m.lensModel);
  ReplaceText(&lens->lensMake, lensMake);
  if (lensMake) CFRelease(lensMake);
  ReplaceText(&lens->lensModel, m.lensModel);
  // The records take their own references to the names, which must outlast the release of the
  // library's record at the end.
  ReplaceText(&lens->cameraMake, m.cameraMake);
  ReplaceText(&lens->cameraModel, m.cameraModel);
  ReplaceText(&camera->cameraMake, m.cameraMake);
  ReplaceText(&camera->cameraModel, m.cameraModel);
  if (m.fNumber.denominator) lens->fNumber = float(m.fNumber.numerator) / float(m.fNumber.denominator);
  if (m.focalLength.denominator) lens->focalLength = float(m.focalLength.numerator) / float(m.focalLength.denominator);
  camera->iso = m.iso;

  // Colour data into the camera record.
  camera->calibrationIlluminant1 = m.calibrationIlluminant1;
  camera->calibrationIlluminant2 = m.calibrationIlluminant2;
  // The size is the destination's, so the library's matrix block must be at least as large as the
  // camera record's.
  std::memcpy(camera->matrices, m.matrices, sizeof camera->matrices);
  camera->blackLevelRepeatRows = static_cast<int32_t>(m.blackLevelRepeatRows);
  camera->blackLevelRepeatCols = static_cast<int32_t>(m.blackLevelRepeatCols);
  // At most 6 x 6 black levels are copied, whatever repeat pattern the file states.
  const uint32_t rows = m.blackLevelRepeatRows <= 6 ? m.blackLevelRepeatRows : 6;
  const uint32_t cols = m.blackLevelRepeatCols <= 6 ? m.blackLevelRepeatCols : 6;
  for (uint32_t r = 0; r < rows; ++r)
    for (uint32_t c = 0; c < cols; ++c) camera->blackLevels[r][c] = m.blackLevels[r][c];
  camera->whiteLevel = m.whiteLevel;
  camera->value420 = m.value576;
  const uint32_t neutrals = m.neutralCount <= 3 ? m.neutralCount : 3;
  for (uint32_t i = 0; i < neutrals; ++i) camera->neutral[i] = m.neutral[i];
  // The count is kept as read, not cut to 3: CreateDoc takes the linear path for exactly 3, so a
  // file with 4 neutrals is rendered instead.
  camera->neutralCount = m.neutralCount;
  std::memset(camera->rect, 0, sizeof camera->rect);
  std::memset(camera->reserved12, 0, sizeof camera->reserved12);
  camera->outputWidth = camera->outputHeight = 0;
  camera->value460 = m.value628;
  const uint32_t pairs = m.pairCount <= 3 ? m.pairCount : 3;
  for (uint32_t i = 0; i < pairs; ++i) {
    camera->pairs[i][0] = m.pairs[i][0];
    camera->pairs[i][1] = m.pairs[i][1];
  }
  camera->pairCount = m.pairCount;

  // The crop factor and the 35 mm equivalent focal length.
  camera->cropFactor = CropFactor(m.focalPlaneXResolution, m.focalPlaneYResolution, m.focalPlaneResolutionUnit,
                                  doc->GetWidth(), doc->GetHeight());
  // A value from the file wins. Otherwise it is derived: 50 mm with a crop factor of 1.5 gives 75
  // mm. The derived value goes only to the lens record, not into the document's metadata.
  if (m.focalLength35mm > 0) {
    if (meta) QVMetaDataSet35mmFocalLengthEquivalent(meta, m.focalLength35mm);
    lens->focalLength35mm = m.focalLength35mm;
  } else if (lens->focalLength > 0 && camera->cropFactor > 0) {
    lens->focalLength35mm = lens->focalLength * camera->cropFactor;
  }

  // The XMP packet: parsed into the fields; a parse failure ends the read.
  if (meta && m.xmp) err = QVMetaDataSetRawXMP(meta, m.xmp, 1);
  // Loaded after the tag values, since the block goes into the same camera record. It is skipped
  // when the XMP failed to parse.
  if (!err && m.privateData) err = LoadPrivateData(camera, m.privateData);
  // Reached after success and failure alike; the strings and data in m must not be used past this
  // point.
  dng->metadataRelease(&m);
  return DNGReadResult(err);
}

// Parses the file, then gathers size, thumbnail and metadata, then decodes one layer, orients it
// and, if asked, makes a composite. Three colour neutrals lead to linear samples with a
// description; any other count leads to an image rendered by the DNG library. The caller must
// release the document after a failure too, as it is handed out before parsing starts.
int CImageFormatDNG::CreateDoc(CImageDoc** outDoc) {
  if (!outDoc) return DNGReadResult(kQVResultBadParam);
  *outDoc = nullptr;
  const DNGLibraryFunctions* dng = Functions();
  const LumoraDNGFunctions* engine = Engine();
  // InitLibrary binds both tables together, so a failed binding ends the read here.
  if (!dng || !engine) return DNGReadResult(kQVResultInvalidRequest);
  if (!fDNG) return DNGReadResult(kQVResultInvalidRequest);

  DNGReadHeld held;
  CFURLRef url = GetFilePath();
  // A read from a stream may have no path; the layer then gets an empty name.
  held.name = url ? QVFileMgrGetFileNameNoExtCopy(url) : nullptr;
  QVImageDataSourceType dataSource = 0;
  int32_t orientation = 0, threads = 1, previews = 0;
  bool alpha = false, skipThumbnail = false, gpu = false, compositeOnly = false, alwaysComposite = false,
       load16 = false, metaOnly = false;
  if (CImageFormatOptions* o = fOptions) {
    // Written back into the caller's options, to tell which reader did the work.
    o->fImplementation = kQVImageFormatImplementationDNG;
    dataSource = o->fDataSourceType;
    orientation = o->fOrientation;
    alpha = o->fAddTransparency != 0;
    skipThumbnail = o->fSkipThumbnail > 0;
    gpu = o->fLoadGPUData;
    threads = o->fThreadCount > 1 ? o->fThreadCount : 1;
    previews = o->fPreviewTypes;
    compositeOnly = o->fCompositeOnly != 0;
    alwaysComposite = o->fAlwaysLoadComposite != 0;
    load16 = o->fLoad16Bit != 0;
    // Either the option or the preview flag is enough to stop before the pixels are decoded.
    metaOnly = o->fMetaDataOnly != 0 || (previews & kQVPreviewMetaDataOnly);
  }

  auto* doc = new CImageDoc();
  *outDoc = doc;  // the caller's, also when the read fails
  if (fProgress) {
    CFStringRef stage = QVLocaleGetString(CFSTR("Parsing DNG"));
    QVProgressDoProgressBeginStage(fProgress, 0, stage ? stage : CFSTR("Parsing DNG"), 1);
  }
  // Must come before the calls that ask the handle for dimensions, thumbnail, metadata and pixels.
  int err = LumoraCall([&] { return dng->read2(fDNG, 0, threads, fProgress); });
  if (err) return DNGReadResult(err);
  _QVRect bounds{0, 0, 0, 0};
  if ((err = dng->getDimensions(fDNG, &bounds))) return DNGReadResult(err);
  auto* meta = reinterpret_cast<QVMetaDataRef>(doc->GetMetaData());
  if (meta) QVMetaDataSetDimensions(meta, _QVSize{bounds.width, bounds.height});
  // Set before LoadMetadata, which works out the crop factor from the document's width and height.
  doc->SetImageBounds(bounds);
  doc->fFilterRect = bounds;
  doc->fImageFormat = kDNGImageFormatRaw;

  if (!skipThumbnail) {
    QVImageRef thumbnail = nullptr;
    if ((err = dng->makeThumbnail(fDNG, &thumbnail))) return DNGReadResult(err);
    // No thumbnail without an error is accepted, and the document simply has none.
    if (thumbnail) {
      doc->SetThumbnail(thumbnail);
      QVImageRelease(thumbnail);
    }
  }

  _QVLumoraCameraData camera;
  // Must run before LoadMetadata, which releases the names it finds in the record, and before the
  // guard below, which releases the record on every later return.
  LumoraCameraDataSetDefaults(&camera);
  struct CameraRelease {
    const LumoraDNGFunctions* engine;
    _QVLumoraCameraData* record;
    ~CameraRelease() { engine->releaseCameraData(record); }
  } cameraRelease{engine, &camera};
  // Returned as it is, because LoadMetadata has already logged its failure.
  if ((err = LoadMetadata(doc, &camera, &held.lens))) return err;

  int32_t fileBits = 0;
  const bool hasBits = meta && QVMetaDataGetBitsPerSample(meta, &fileBits) && fileBits > 0;
  // Without a stated depth 8 bits are assumed. A 16-bit load overrides the file's depth, and any
  // depth other than 8 or 16, such as 32, becomes 16.
  int32_t depth = hasBits ? fileBits : 8;
  if (load16) {
    if (depth != 16) doc->SetOptions(kDNGDocOptionsConverted);
    depth = 16;
  }
  if (depth != 8 && depth != 16) depth = 16;
  const int32_t planes = dng->getPlanes(fDNG, depth);
  // Other plane counts have no colour space here and are set as 0.
  const int32_t colorSpace = planes == 3 ? kQVColorSpaceRGB : planes == 1 ? kQVColorSpaceGray : 0;
  doc->SetImageMode(colorSpace, depth);
  doc->fPlaneBytes = depth / 8;

  // The sidecar is read only when the metadata holds no XMP packet yet and the path is known. A
  // failure is logged and the read goes on.
  if (url && meta && !QVMetaDataGetRawXMP(meta)) {
    err = ReadSidecarFile(url, doc);
    if (err && err != kQVResultCancelled) QV_LOG_EVENT(err);
  }
  // The thumbnail comes as stored: turned or mirrored as the document shows the photo.
  QVMetaDataOrientation shown = 0;
  // Looked up after the sidecar, which may have brought an orientation. One given in the options
  // wins; 0 there means follow the metadata.
  const int32_t thumbnailOrientation =
      orientation ? orientation : (meta && QVMetaDataGetOrientation(meta, &shown) ? int32_t(shown) : 0);
  if ((err = OrientThumbnail(doc, thumbnailOrientation))) return DNGReadResult(err);
  // Ends with success: the document has metadata, mode and thumbnail but no layer.
  if (metaOnly) return 0;

  // Camera-linear data stays linear with its description; anything else is rendered.
  if (camera.neutralCount == 3) {
    held.info = QVLinearImageInfoCreate();
    if (!held.info) return DNGReadResult(kQVResultNotCreated);
    err = LumoraCall([&] { return dng->createLinearRGB(fDNG, depth, alpha, &held.image); });
    if (err) return DNGReadResult(err);
    // The description must fit the image just made, not the stored sensor values: one black level
    // of 0 for all pixels and white at 65535 replace the file's numbers.
    camera.blackLevelRepeatRows = camera.blackLevelRepeatCols = 1;
    camera.blackLevels[0][0] = 0;
    camera.whiteLevel = 0xFFFF;
    // The result is ignored on purpose of the flow: a failed look-up is already logged, and the
    // names at hand still serve for the description.
    CorrectLensData(&held.lens);
    err = LumoraCall([&] { return engine->populateLinearImageInfo(&camera, &held.lens, held.info); });
  } else {
    // held.info stays null on this path, so the layer gets no linear description and is not
    // rendered again below.
    err = LumoraCall([&] { return dng->createComposite(fDNG, depth, alpha, &held.image); });
  }
  if (err) return DNGReadResult(err);
  if (!held.image) return DNGReadResult(kQVResultNotCreated);
  // The image may come in another depth than was asked for; the document's mode follows the image.
  const int32_t imageDepth = QVImageGetDepth(held.image);
  if (imageDepth != depth) doc->SetImageMode(colorSpace, imageDepth);

  CImageLayer* layer =
      doc->AddLayer(held.name ? held.name : CFSTR(""), QVImageGetBounds(held.image), true, alpha ? 1 : 0, 0, 0);
  if (!layer) return DNGReadResult(kQVResultNotCreated);
  layer->SetImage(held.image);
  layer->SetLinearImageInfo(held.info);
  if (alpha) doc->fPlanes = QVImageGetNumPlanes(held.image);

  // Runs before the orientation is read, so the pixels are turned by the reconciled value.
  if ((err = ReconcileMetaData(doc))) return DNGReadResult(err);
  QVMetaDataOrientation metaOrientation = 0;
  if (!orientation && meta && QVMetaDataGetOrientation(meta, &metaOrientation)) orientation = metaOrientation;
  // Needs the layer in place, since OrientImage works on the document's first layer. The thumbnail
  // was turned separately above.
  if (orientation && (err = OrientImage(doc, orientation, dataSource))) return DNGReadResult(err);
  // Keeps the file's own depth: an 8-bit file loaded as 16 bits still records 8.
  if (hasBits) doc->fOriginalDepth = fileBits;

  // The composite: half size for raw proxies, the layer image when asked; linear data is
  // rendered once into ProPhoto 2.2 and the layer keeps the render.
  QVImageRef layerImage = layer->GetImage();
  if (!gpu && layerImage) {
    QVImageRef source = nullptr;
    // The raw proxy is tested first, so it wins over the full-size requests. A 6000 x 4000 layer
    // gives a 3000 x 2000 composite.
    if (previews & kQVPreviewRawProxy) {
      if ((err = QVImageCreateScaledImage2(layerImage, threads, kQVBlitModeAffine, &source, 0.5f)))
        return DNGReadResult(err);
    } else if ((previews & kQVPreviewDNGLayerComposite) || alwaysComposite || compositeOnly) {
      source = QVImageRetain(layerImage);
    }
    // A source without a description is already rendered and is used as it is.
    if (source && layer->GetLinearImageInfo()) {
      QVImageRef rendered = nullptr;
      err = LumoraCall([&] {
        return engine->decodeLinearRGB(source, layer->GetLinearImageInfo(), threads, alpha ? 1 : 0, fProgress,
                                       &rendered);
      });
      // The input is given up whether or not the render worked; source then owns the render, or a
      // partial result that the failure branch releases.
      QVImageRelease(source);
      source = rendered;
      if (err) {
        if (source) QVImageRelease(source);
        return DNGReadResult(err);
      }
      // The rendered pixels are ProPhoto, so the profile and the colour space that LoadMetadata
      // chose no longer describe them.
      QVColorProfileRef profile = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
      if (profile) {
        doc->SetColorProfile(profile);
        QVColorProfileRelease(profile);
      }
      if (meta) QVMetaDataSetColorSpace(meta, kQVProfileProPhoto22);
    }
    if (source) {
      doc->SetCompositeImage(source);
      layer->SetImage(source);
      // The layer now shares the rendered image. A description left on it would mark these pixels
      // as linear still.
      layer->SetLinearImageInfo(nullptr);
      QVImageRelease(source);
    }
  }
  // Comes last, because orienting and rendering both work on the layer; the composite is held by
  // the document itself.
  if (compositeOnly) doc->RemoveAllLayers();
  return 0;
}
