// The decoded photo of the develop renders: the raw engine's scene-referred decode (or a
// non-raw image linearised into linear ProPhoto), its camera colour and mips.
#include "QVStackSource.h"

#include <CoreFoundation/CFURL.h>

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "QVCoreStackMips.h"
#include "QVCoreViewDataProvider.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageLimits.h"
#include "QVLog.h"
#include "QVLumora.h"
#include "QVStackColour.h"
#include "QVQtCF.h"
#include "QVStackLensProfile.h"

namespace {
using stackcolour::Mat3;
using stackcolour::Vec3;

// Opens a photo and keeps it as a 16-bit linear first stage with mips, along with the camera
// matrices and white that renders need. A raw is opened from its scene information alone and its
// pixels come later through decode; other images are converted at once, and a stored stage is
// taken over as it is. fDecodeRun lets one decode or release run at a time, while fDecodeLock is
// held briefly around the shared images and levels, so readers need not wait for a decode. The
// white measurements read the mips and undo the stage's channel multipliers.
constexpr int32_t kConvertRows = 256;

// The linear levels of a gamma-2.2 ProPhoto picture's samples of depth 8 or 16 (a merged layer,
// a layered file's own layers): the curve itself, where Little CMS's 16-bit transform is some
// levels off in the mid-tones.
const std::vector<uint16_t>& SourcePP22Levels(int32_t depth) {
  // Both tables are built once, on the first call, and shared from then on. In the 8-bit one,
  // sample 128 gives about 14386 of 65535.
  static const auto make = [](int32_t top) {
    std::vector<uint16_t> levels(size_t(top) + 1);
    for (int32_t v = 0; v <= top; ++v)
      levels[size_t(v)] = uint16_t(std::lround(std::pow(double(v) / double(top), 2.2) * 65535.0));
    return levels;
  };
  static const std::vector<uint16_t> eight = make(255), sixteen = make(65535);
  // Any depth but 8 gets the 65536-entry table, so callers must have settled on 8 or 16 bits
  // first, as createFromImage does.
  return depth == 8 ? eight : sixteen;
}
// A stage-1 sample at or above this share of the clip level counts as clipped.
constexpr float kClippedShare = 0.98f;

// The caller owns the URL and must release it on every path; the result can be null.
CFURLRef URLOf(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()),
                                                 bytes.size(), false);
}

// The sides arrive widened to 64 bits, so the product of two 32-bit sides cannot overflow before
// it meets the limit.
bool PixelsAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width * height <= QVImageGetPixelLimit();
}

// The point of the oriented original at 100 % on the sensor's frame.
_QVPointF SensorPoint(_QVPointF p, int32_t orientation, _QVSize sensor) {
  // These are the sensor's sides, not the oriented picture's; for orientations 5 to 8 the point's
  // axes trade places.
  const float w = float(sensor.width), h = float(sensor.height);
  switch (orientation) {
    case 2: return {w - p.x, p.y};
    case 3: return {w - p.x, h - p.y};
    case 4: return {p.x, h - p.y};
    case 5: return {p.y, p.x};
    // On a 6000 x 4000 sensor the upright picture is 4000 x 6000, and its point (100, 200) lies at
    // (200, 3900) on the sensor.
    case 6: return {p.y, h - p.x};
    case 7: return {w - p.y, h - p.x};
    case 8: return {w - p.y, p.x};
    default: return p;
  }
}
}  // namespace

// On success the caller receives a new source; on failure out stays null. The image reader is
// tried only when the raw engine declines the file, so any other error of a raw ends here and is
// not hidden by a second attempt.
int QVStackSource::open(const QString& path, QVStackSource*& out) {
  out = nullptr;
  if (path.isEmpty()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  CFURLRef url = URLOf(path);
  if (!url) return kQVResultNotCreated;
  QVLumoraSceneInfo info{};
  int err = QVImageFormatGetRawSceneInfo(url, &info);
  if (err == 0) {
    // A raw of previews only has nothing to develop (its decode would fail at every render).
    if (info.sensorDataMissing) {
      CFRelease(url);
      return kQVResultIPPUnsupported;
    }
    if (!PixelsAllowed(info.fullWidth, info.fullHeight)) {
      CFRelease(url);
      QV_LOG_EVENT(kQVResultNotCreated);
      return kQVResultNotCreated;
    }
    auto* source = new QVStackSource();
    source->fPath = path;
    source->fRaw = true;
    source->fFullSize = {info.fullWidth, info.fullHeight};
    // Values outside 1..8 become 1, so SensorPoint and the renders see a known orientation.
    source->fOrientation = info.orientation >= 1 && info.orientation <= 8 ? info.orientation : 1;
    // An unusable focal length is stored as 0, which lensProfile takes as a reason to look nothing
    // up.
    source->fLens = {QString::fromUtf8(info.cameraMake), QString::fromUtf8(info.cameraModel),
                     QString::fromUtf8(info.lensMake), QString::fromUtf8(info.lensModel),
                     std::isfinite(info.focalLength) && info.focalLength > 0 ? info.focalLength : 0.0f};
    for (int c = 0; c < 3; ++c) source->fReferenceMul[size_t(c)] = info.multipliers[c];
    if (!info.asShotValid) QVLog(CFSTR("develop: %@ has no usable as-shot white; the camera's own is used"), url);
    Mat3 cameraFromXYZ{}, rgbFromCamera{};
    for (int i = 0; i < 9; ++i) {
      cameraFromXYZ[size_t(i)] = info.cameraFromXYZ[i];
      rgbFromCamera[size_t(i)] = info.rgbFromCamera[i];
    }
    Mat3 inverse{};
    // The inverse is computed just to learn whether the matrix can be inverted. With the fallback,
    // balanced camera values count as linear sRGB, hence the identity for rgbFromCamera.
    if (!info.hasCameraMatrix || !QVLumoraMatrix3Invert(cameraFromXYZ, &inverse)) {
      // No colour matrix: the camera is taken for linear sRGB.
      QVLumoraMatrix3Invert(stackcolour::kSRGBToXYZ, &cameraFromXYZ);
      rgbFromCamera = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    }
    source->fCameraFromXYZ = cameraFromXYZ;
    // Balanced camera values go to linear sRGB and from there to XYZ. The white belonging to that
    // path is sRGB's D65, set next.
    source->fXYZFromBalanced = QVLumoraMatrix3Multiply(stackcolour::kSRGBToXYZ, rgbFromCamera);
    source->fBalanceWhite = stackcolour::kD65;
    CFRelease(url);
    out = source;
    return 0;
  }
  if (err != kQVDocErrRawEngineDeclines) {
    CFRelease(url);
    return err;
  }
  // Not a raw photo: the format framework's reader, then linearised.
  QVDocRef doc = nullptr;
  err = QVImageFormatCreateDocFromFile(url, nullptr, nullptr, &doc);
  CFRelease(url);
  if (err) return err;
  // The image belongs to the document, so the document is released only after createFromImage has
  // converted the pixels into a stage of its own.
  QVImageRef image = QVDocGetCompositeOrFirstLayerImage(doc);
  err = image ? createFromImage(image, QVDocGetColorProfile(doc), out) : kQVResultInvalidRequest;
  QVDocRelease(doc);
  // The path is known only here; createFromImage works from an image and leaves it unset.
  if (!err) out->fPath = path;
  return err;
}

// Converts a picture to linear ProPhoto and wraps it as a source that has its full decode from the
// start. The steps are chained through err, so after a failure the rest is skipped and the
// clean-up at the end still runs.
int QVStackSource::createFromImage(QVImageRef image, QVColorProfileRef profile, QVStackSource*& out) {
  out = nullptr;
  if (!image) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  // The bounds may begin away from 0, 0. Reads add this origin, while the stage itself begins at
  // 0, 0.
  const _QVRect bounds = QVImageGetBounds(image);
  if (!PixelsAllowed(bounds.width, bounds.height)) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  const int32_t depth = QVImageGetDepth(image), planes = QVImageGetNumPlanes(image);
  const bool grey = QVImageGetColorSpaceType(image) == kQVColorSpaceGray || planes < 3;
  if ((depth != 8 && depth != 16) || planes < 1) return kQVResultUnsupportedFormat;
  // A document without a profile of its own may carry an empty one: the picture is then sRGB.
  QVColorProfileRef from = profile && QVColorProfileIsValid(profile) ? profile : nullptr;
  QVColorProfileRef srgb = nullptr;
  // Grey samples are repeated into three channels, which calls for an RGB profile, so grey
  // pictures are read as sRGB whatever profile they carry. srgb remembers that this profile was
  // created here and has to be released.
  if (!from || grey) from = srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  QVColorProfileRef linear = QVColorProfileCreateLinearProPhoto();
  // The source and the stage then share their primaries and differ in the curve alone, so a table
  // per sample replaces the colour transform.
  const bool pp22 = !grey && QVColorProfileGetStandard(from) == kQVColorProfileStandardProPhoto22;
  const _QVRect frame{0, 0, bounds.width, bounds.height};
  QVImageRef stage = nullptr, rows = nullptr;
  int err = (!from || !linear) ? kQVResultStandardProfileMissing : 0;
  if (!err) err = QVImageCreateWithParams2(frame, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceTiled, &stage);
  // An 8-bit RGB picture goes through Little CMS straight into the 16-bit linear stage 1, with one
  // transform for the whole (the same samples as band by band: 8-bit transforms are the library's
  // own at any size). Anything else band by band: the colours (grey repeated) into a small RGB
  // image of the source's depth, then through Little CMS into the stage.
  const bool straight = !err && !grey && !pp22 && depth == 8 && planes == 3 && QVImageGetLoPlane(image) == 0 &&
                        QVImageGetTransparency(image) == 0 && QVImageGetColorSpaceType(image) == kQVColorSpaceRGB &&
                        bounds.x == 0 && bounds.y == 0;
  if (straight)
    err = QVColorProfileConvertProfile2(from, linear, image, stage, frame, 1, kQVColorProfileRenderIntentRelative);
  // A picture of 600 rows goes in bands of 256, 256 and 88. The rows image is created once at the
  // largest band and reused, which bounds the memory of the conversion.
  const int32_t bandRows = std::min(kConvertRows, bounds.height);
  if (!err && !straight)
    err = QVImageCreateWithParams2({0, 0, bounds.width, bandRows}, depth, 3, kQVColorSpaceRGB, 0,
                                   kQVImageDataSourceMemory, &rows);
  const int32_t sampleBytes = depth / 8;
  std::vector<uint8_t> in, rgb;
  for (int32_t y = 0; y < bounds.height && !err && !straight; y += bandRows) {
    const int32_t count = std::min(bandRows, bounds.height - y);
    const int32_t colours = grey ? 1 : 3;
    in.resize(size_t(bounds.width) * size_t(count) * size_t(colours * sampleBytes));
    err = QVImageRead(image, {bounds.x, bounds.y + y, bounds.width, count}, QVImageGetLoPlane(image),
                      QVImageGetLoPlane(image) + colours - 1, in.data(), int64_t(bounds.width) * colours * sampleBytes);
    if (err) break;
    rgb.resize(size_t(bounds.width) * size_t(count) * size_t(3 * sampleBytes));
    if (grey) {
      // Copying by sampleBytes repeats a grey sample whole at either depth: a 16-bit sample takes
      // two bytes in each of the three channels.
      for (size_t i = 0, n = size_t(bounds.width) * size_t(count); i < n; ++i)
        for (int c = 0; c < 3; ++c)
          std::memcpy(&rgb[(i * 3 + size_t(c)) * size_t(sampleBytes)], &in[i * size_t(sampleBytes)], size_t(sampleBytes));
    } else {
      // The swap hands the samples over without a copy; in is sized again at the start of the next
      // band.
      rgb.swap(in);
    }
    const _QVRect band{0, 0, bounds.width, count};
    // The levels are already linear, so this band goes straight to the stage and passes by both
    // the rows image and the transform.
    if (pp22) {
      const std::vector<uint16_t>& levels = SourcePP22Levels(depth);
      std::vector<uint16_t> pixels(size_t(bounds.width) * size_t(count) * 3);
      for (size_t i = 0; i < pixels.size(); ++i) {
        uint16_t sample = 0;
        // The 16-bit samples lie in a byte buffer, so they are copied out instead of being read
        // through a cast pointer.
        if (depth == 8)
          sample = rgb[i];
        else
          std::memcpy(&sample, &rgb[2 * i], 2);
        pixels[i] = levels[sample];
      }
      err = QVImageWrite2(stage, {0, y, bounds.width, count}, 0, -1, pixels.data(), int64_t(bounds.width) * 6, 0);
      continue;
    }
    err = QVImageWrite2(rows, band, 0, -1, rgb.data(), int64_t(bounds.width) * 3 * sampleBytes, 0);
    if (!err) {
      QVImageRef converted = nullptr;
      err = QVImageCreateWithParams2(band, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &converted);
      if (!err) err = QVColorProfileConvertProfile2(from, linear, rows, converted, band, 1,
                                                    kQVColorProfileRenderIntentRelative);
      std::vector<uint16_t> pixels(size_t(bounds.width) * size_t(count) * 3);
      if (!err) err = QVImageRead(converted, band, 0, -1, pixels.data(), int64_t(bounds.width) * 6);
      if (!err) err = QVImageWrite2(stage, {0, y, bounds.width, count}, 0, -1, pixels.data(), int64_t(bounds.width) * 6, 0);
      if (converted) QVImageRelease(converted);
    }
  }
  if (rows) QVImageRelease(rows);
  if (srgb) QVColorProfileRelease(srgb);
  if (linear) QVColorProfileRelease(linear);
  // The stage becomes the source's only on success; until then it has to be released here.
  if (err) {
    if (stage) QVImageRelease(stage);
    return err;
  }
  auto* source = new QVStackSource();
  source->fRaw = false;
  source->fFullSize = {bounds.width, bounds.height};
  source->fOrientation = 1;
  // The stage's ProPhoto values stand in for camera values here, so the same matrices serve raws
  // and pictures, with ProPhoto's D50 as the white.
  source->fCameraFromXYZ = stackcolour::kXYZToProPhoto;
  source->fXYZFromBalanced = stackcolour::kProPhotoToXYZ;
  source->fBalanceWhite = stackcolour::kD50;
  // The source takes over the reference made above, so there is no retain, unlike in createStored.
  source->fStageOne[int(Decode::kFull)] = stage;
  source->fMips = new QVCoreStackMips();
  source->fMips->loadLazily(stage);
  source->fDecodeCounts[int(Decode::kFull)] = 1;
  out = source;
  return 0;
}

// Rebuilds a raw source from a kept stage and the values description gave. The stage must be 16
// bits deep, have at least three planes and match the described full size exactly, since positions
// and the mip scale are worked out from that size.
int QVStackSource::createStored(QVImageRef stageOne, const Description& description, QVStackSource*& out) {
  out = nullptr;
  const _QVSize size = description.fullSize;
  if (!stageOne || QVImageGetDepth(stageOne) != 16 || QVImageGetNumPlanes(stageOne) < 3 ||
      QVImageGetWidth(stageOne) != size.width || QVImageGetHeight(stageOne) != size.height) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  if (!PixelsAllowed(size.width, size.height)) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  auto* source = new QVStackSource();
  source->fRaw = true;
  // Marks the stage as the only one there is: decode then succeeds without work and releaseDecodes
  // leaves it in place.
  source->fStored = true;
  source->fFullSize = size;
  source->fOrientation = description.orientation >= 1 && description.orientation <= 8 ? description.orientation : 1;
  source->fLens = description.lens;
  source->fReferenceMul = description.referenceMul;
  source->fCameraFromXYZ = description.cameraFromXYZ;
  source->fXYZFromBalanced = description.xyzFromBalanced;
  source->fBalanceWhite = description.balanceWhite;
  // The caller keeps its own reference, so the source takes another one for its destructor to
  // release.
  QVImageRetain(stageOne);
  source->fStageOne[int(Decode::kFull)] = stageOne;
  source->fMips = new QVCoreStackMips();
  source->fMips->loadLazily(stageOne);
  source->fDecodeCounts[int(Decode::kFull)] = 1;
  out = source;
  return 0;
}

// Gives the values createStored needs beside the full-size stage. A field added to the source that
// a stored one depends on has to be carried in both places.
QVStackSource::Description QVStackSource::description() const {
  Description d;
  d.fullSize = fFullSize;
  d.orientation = fOrientation;
  d.referenceMul = fReferenceMul;
  d.cameraFromXYZ = fCameraFromXYZ;
  d.xyzFromBalanced = fXYZFromBalanced;
  d.balanceWhite = fBalanceWhite;
  d.lens = fLens;
  return d;
}

QVStackSource::~QVStackSource() {
  for (QVImageRef image : fStageOne)
    if (image) QVImageRelease(image);
  // The levels are reference counted, so a render that still holds them from mips keeps them past
  // the source's end.
  if (fMips) fMips->Release();
}

// Uses the mips' own rounding for level 1, so odd sides come out the same as in the levels.
_QVSize QVStackSource::halfSize() const {
  return {QVCoreStackMips::levelSide(fFullSize.width, 1), QVCoreStackMips::levelSide(fFullSize.height, 1)};
}

// Reads the photo again from its path, so the file has to be there at decode time as well as at
// opening. On success the image belongs to the caller.
int QVStackSource::decodeRaw(Decode which, bool removeHotPixels, QVProgressRef progress, QVImageRef& image) {
  image = nullptr;
  CFURLRef url = URLOf(fPath);
  if (!url) return kQVResultNotCreated;
  QVLumoraSceneInfo info{};
  const int err = QVImageFormatDecodeRawScene(url, which == Decode::kHalf, removeHotPixels, 0, progress, &image, &info);
  CFRelease(url);
  if (err) return err;
  // The header gave these when the source was opened, and renders read them on other threads: they
  // are written again only where the decode applied others.
  for (int c = 0; c < 3; ++c)
    if (fReferenceMul[size_t(c)] != info.multipliers[c]) fReferenceMul[size_t(c)] = info.multipliers[c];
  return 0;
}

// Callers queue on fDecodeRun for the whole decode. One that waited for the same decode finds it
// present when its turn comes and returns without decoding again.
int QVStackSource::decode(Decode which, QVProgressRef progress) {
  std::lock_guard<std::mutex> run(fDecodeRun);
  // A stored stage 1 is the only one there is: it serves every decode asked for.
  if (fStored) return 0;
  // A full decode also answers a request for the half one, but not the other way round.
  if (hasDecode(which) || hasDecode(Decode::kFull)) return 0;
  if (!fRaw) return kQVResultInvalidRequest;
  QVCoreViewDataProvider::noteHeavyWork("a raw decode");
  // Read once, so the decode is labelled with the setting it was really made with. If the setting
  // changes meanwhile, hasDecode compares the label with the new one and reports the decode as
  // missing.
  const bool removeHotPixels = fRemoveHotPixels.load();
  QVImageRef image = nullptr;
  if (int err = decodeRaw(which, removeHotPixels, progress, image)) {
    // Cancelling is an ordinary outcome and is returned without an error in the log.
    if (err != kQVResultCancelled) QV_LOG_EVENT(err);
    return err;
  }
  fDecodeCounts[int(which)].fetch_add(1);
  // The levels are set up before fDecodeLock is taken, which keeps the time readers may have to
  // wait short.
  auto* mips = new QVCoreStackMips();
  mips->loadLazily(image);
  QVImageRef dropped[2] = {nullptr, nullptr};
  {
    std::lock_guard<std::mutex> guard(fDecodeLock);
    // Decodes made with the other hot-pixel setting go, whatever their size.
    const bool otherWay = fDecodedRemovingHotPixels != removeHotPixels;
    if (otherWay)
      for (int d = 0; d < 2; ++d) std::swap(dropped[d], fStageOne[d]);
    fDecodedRemovingHotPixels = removeHotPixels;
    std::swap(dropped[int(which)], fStageOne[int(which)]);
    fStageOne[int(which)] = image;
    // The full decode serves every magnification the half one does, and better: the half one's
    // pixels go (renders holding its levels keep them until they end).
    if (which == Decode::kFull || !fMips || otherWay) {
      if (fMips) fMips->Release();
      fMips = mips;
    } else {
      mips->Release();
    }
    if (which == Decode::kFull && !dropped[int(Decode::kHalf)]) std::swap(dropped[int(Decode::kHalf)], fStageOne[int(Decode::kHalf)]);
  }
  for (QVImageRef d : dropped)
    if (d) QVImageRelease(d);
  return 0;
}

void QVStackSource::releaseDecodes() {
  // Only a raw opened from its file can be decoded again, so a stored stage or a converted picture
  // is kept.
  if (fStored || !fRaw) return;
  // Not beside a decode under way: it would put its image back after this.
  std::lock_guard<std::mutex> run(fDecodeRun);
  // The pointers are moved out under the lock and released after it, so freeing large images does
  // not hold up readers. Until the next decode, stageOne returns null.
  QVImageRef dropped[2] = {nullptr, nullptr};
  QVCoreStackMips* levels = nullptr;
  {
    std::lock_guard<std::mutex> guard(fDecodeLock);
    for (int d = 0; d < 2; ++d) std::swap(dropped[d], fStageOne[d]);
    std::swap(levels, fMips);
  }
  for (QVImageRef d : dropped)
    if (d) QVImageRelease(d);
  if (levels) levels->Release();
}

// Takes fDecodeLock, which is not recursive, so it must not be called with that lock held. A
// decode made with the other hot-pixel setting counts as missing, although stageOne and mips still
// hand it out until it is replaced.
bool QVStackSource::hasDecode(Decode which) const {
  std::lock_guard<std::mutex> guard(fDecodeLock);
  if (fStored) return fStageOne[static_cast<int>(which)] != nullptr;
  return fStageOne[static_cast<int>(which)] != nullptr && fDecodedRemovingHotPixels == fRemoveHotPixels.load();
}

// The image is returned without a retain: it stays the source's and is valid only until a decode
// or releaseDecodes drops it.
QVImageRef QVStackSource::stageOne(Decode which) const {
  std::lock_guard<std::mutex> guard(fDecodeLock);
  return fStageOne[static_cast<int>(which)];
}

// The scale and the levels are taken under one lock, so they belong together even when a decode
// finishes at the same moment.
QVRef<QVCoreStackMips> QVStackSource::mips(double* scaleOut) const {
  std::lock_guard<std::mutex> guard(fDecodeLock);
  if (scaleOut) {
    // A full width of 6000 with a half decode of 3000 gives 0.5. The real widths are used because
    // an odd side does not halve exactly.
    const QVImageRef base = fStageOne[int(Decode::kFull)] ? fStageOne[int(Decode::kFull)] : fStageOne[int(Decode::kHalf)];
    *scaleOut = base && fFullSize.width > 0 ? double(QVImageGetWidth(base)) / fFullSize.width : 1.0;
  }
  return QVRef<QVCoreStackMips>::Retain(fMips);
}

// The camera's response to white is the reciprocal of the balancing multipliers, scaled so that
// its largest channel is 1: multipliers 2, 1, 1.5 give 0.5, 1, 0.667. The multipliers must not be
// 0.
std::array<double, 3> QVStackSource::asShotWhite() const {
  std::array<double, 3> white{1.0 / fReferenceMul[0], 1.0 / fReferenceMul[1], 1.0 / fReferenceMul[2]};
  const double largest = std::max({white[0], white[1], white[2]});
  for (double& v : white) v /= largest;
  return white;
}

void QVStackSource::asShotKelvin(float& temperature, float& tint) const {
  Mat3 xyzFromCamera{};
  // These stand when the camera matrix cannot be inverted, so the caller gets 5000 K and tint 0
  // instead of unset values.
  double kelvin = 5000.0, t = 0.0;
  if (QVLumoraMatrix3Invert(fCameraFromXYZ, &xyzFromCamera)) {
    const std::array<double, 3> w = asShotWhite();
    stackcolour::KelvinOf(stackcolour::Apply(xyzFromCamera, {w[0], w[1], w[2]}), kelvin, t);
  }
  temperature = float(kelvin);
  tint = float(t);
}

int QVStackSource::whiteAtPoint(_QVPointF point, int32_t orientation, std::array<double, 3>& white) const {
  // Filled in first, so a caller whose point is refused still holds the as-shot white.
  white = asShotWhite();
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return kQVResultBadParam;
  double scale = 1.0;
  QVRef<QVCoreStackMips> levels = mips(&scale);
  if (!levels) return kQVResultInvalidRequest;
  QVImageRef base = nullptr;
  if (int err = levels->levelImage(0, base)) return err;
  // An orientation of 0 means the photo's own. The point is mapped at full size first and then
  // scaled to level 0, which may come from a half decode.
  const _QVPointF s = SensorPoint(point, orientation ? orientation : fOrientation, fFullSize);
  const _QVRect b = QVImageGetBounds(base);
  const int32_t cx = int32_t(std::floor(s.x * scale)), cy = int32_t(std::floor(s.y * scale));
  // The 5 x 5 patch is moved inward at the edges: with a width of 3000, column 2999 reads columns
  // 2995 to 2999. A level narrower than 5 is read whole.
  const _QVRect patch{std::clamp(cx - 2, 0, std::max(0, b.width - 5)), std::clamp(cy - 2, 0, std::max(0, b.height - 5)),
                      std::min(5, b.width), std::min(5, b.height)};
  // Kept in err instead of returned at once, because base still has to be released below.
  int err = (cx < 0 || cy < 0 || cx >= b.width || cy >= b.height) ? kQVResultBadParam : 0;
  std::vector<uint16_t> pixels(size_t(patch.width) * size_t(patch.height) * 3);
  if (!err) err = QVImageRead(base, patch, 0, 2, pixels.data(), int64_t(patch.width) * 6);
  QVImageRelease(base);
  if (err) return err;
  double sum[3] = {0, 0, 0};
  for (size_t i = 0; i < pixels.size(); i += 3) {
    // A clipped channel has lost its ratio to the others, so one such sample, 64224 or more,
    // refuses the whole patch.
    if (std::max({pixels[i], pixels[i + 1], pixels[i + 2]}) >= uint16_t(kClippedShare * 65535.0f)) return kQVResultBadParam;
    // The stage holds balanced values, and dividing by the multipliers brings back the camera's
    // own. A patch that is neutral in the stage thus gives exactly the as-shot white.
    for (int c = 0; c < 3; ++c) sum[c] += pixels[i + size_t(c)] / double(fReferenceMul[size_t(c)]);
  }
  const double largest = std::max({sum[0], sum[1], sum[2]});
  // Black, or a channel with no light at all, gives no ratio to balance by and is refused.
  if (!(largest > 0) || std::min({sum[0], sum[1], sum[2]}) <= 0) return kQVResultBadParam;
  for (int c = 0; c < 3; ++c) white[size_t(c)] = sum[c] / largest;
  return 0;
}

// The result is remembered for the current levels. It is measured without the lock, with levels
// holding a reference so that they outlive a decode that replaces them.
std::array<double, 3> QVStackSource::greyWorldWhite() const {
  QVRef<QVCoreStackMips> levels = mips();
  {
    std::lock_guard<std::mutex> guard(fDecodeLock);
    if (levels && fGreyWorldOf == levels.get()) return fGreyWorld;
  }
  const std::array<double, 3> white = greyWorldOf(levels.get());
  std::lock_guard<std::mutex> guard(fDecodeLock);
  // Stored only if the levels are still the current ones; otherwise the result answers this call
  // and is not kept.
  if (levels && fMips == levels.get()) {
    fGreyWorldOf = levels.get();
    fGreyWorld = white;
  }
  return white;
}

// Averages the smallest mip level, which stands for the whole picture at the cost of a few
// samples. When the levels are missing, a read fails or no usable light is left, the as-shot white
// is the answer.
std::array<double, 3> QVStackSource::greyWorldOf(QVCoreStackMips* levels) const {
  QVImageRef top = nullptr;
  if (!levels || levels->levelImage(levels->levelCount() - 1, top) != 0) return asShotWhite();
  const _QVRect b = QVImageGetBounds(top);
  std::vector<uint16_t> pixels(size_t(b.width) * size_t(b.height) * 3);
  const int err = QVImageRead(top, b, 0, 2, pixels.data(), int64_t(b.width) * 6);
  QVImageRelease(top);
  if (err) return asShotWhite();
  double sum[3] = {0, 0, 0};
  for (size_t i = 0; i < pixels.size(); i += 3) {
    // Clipped samples are passed over here, where whiteAtPoint refuses its patch, so a burnt-out
    // area does not spoil the average of the rest.
    if (std::max({pixels[i], pixels[i + 1], pixels[i + 2]}) >= uint16_t(kClippedShare * 65535.0f)) continue;
    for (int c = 0; c < 3; ++c) sum[c] += pixels[i + size_t(c)] / double(fReferenceMul[size_t(c)]);
  }
  const double largest = std::max({sum[0], sum[1], sum[2]});
  if (!(largest > 0) || std::min({sum[0], sum[1], sum[2]}) <= 0) return asShotWhite();
  return {sum[0] / largest, sum[1] / largest, sum[2] / largest};
}

std::shared_ptr<const QVStackLensProfile> QVStackSource::lensProfile(const QString& maker, const QString& model) const {
  if (!fRaw || model.isEmpty() || !(fLens.focalLength > 0)) return nullptr;
  // The line break keeps maker and model apart, so "A" with "B C" differs from "A B" with "C". It
  // also means a key is never empty.
  const QString key = maker + QLatin1Char('\n') + model;
  // Held through the lookup, so two renders asking for the same lens make the profile once. Only
  // the last lens is remembered, and switching between two looks each up again.
  std::lock_guard<std::mutex> hold(fLensLock);
  if (key == fLensProfileKey) return fLensProfile;
  QVQtCF::Ref<CFStringRef> cameraMake(QVQtCF::createString(fLens.cameraMake));
  QVQtCF::Ref<CFStringRef> cameraModel(QVQtCF::createString(fLens.cameraModel));
  QVQtCF::Ref<CFStringRef> lensMaker(QVQtCF::createString(maker)), lensModel(QVQtCF::createString(model));
  // The query borrows the strings, so the references above must outlive the call to make.
  const QVLumoraLensProfileQuery query{cameraMake.get(), cameraModel.get(), lensMaker.get(), lensModel.get(), 0.0f,
                                       fLens.focalLength,  fFullSize.width,   fFullSize.height};
  std::shared_ptr<const QVStackLensProfile> profile;
  if (int err = QVStackLensProfile::make(query, profile)) QV_LOG_EVENT(err);  // none applies
  // The key is stored after a failed lookup too, with a null profile, so a lens without one is not
  // looked up and logged at every render.
  fLensProfileKey = key;
  fLensProfile = profile;
  return profile;
}
