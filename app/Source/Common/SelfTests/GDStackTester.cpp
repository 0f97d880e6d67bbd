// The resize stack's harness: mirrored rows, unit conversions, random resizes, the orientation
// hand-over and the leak sweep.
#include "GDStackTester.h"

#include <CoreFoundation/CFData.h>

#include <QSize>

#include <cmath>
#include <cstring>
#include <random>

#include "GDResizeTypes.h"
#include "GDStackDocCtrlr.h"
#include "GDUnitUtils.h"
#include "HMConstants.h"
#include "HMImageDataProvider.h"
#include "KTZHostTypes.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVLog.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "ZarvoImageUnavailable.h"

namespace {

// The mirror partner of the cursor: inside [lo, hi) it moves on in its direction; at or past hi
// it bounces to hi - 2 going left, below lo to lo + 1 going right.
void GDTesterBounce(int32_t& cursor, int32_t& step, int32_t lo, int32_t hi) {
  // With lo 0 and hi 4, a cursor that reached 4 goes to 2 and one that reached -1 goes to 1, so
  // the end pixel just read is not read twice. The span must hold at least two pixels: with one,
  // hi - 2 would lie below lo.
  if (cursor >= hi) {
    cursor = hi - 2;
    step = -1;
  } else if (cursor < lo) {
    cursor = lo + 1;
    step = 1;
  }
}

// Hands the code back unchanged so that it can wrap a return. A code that passes through nested
// callers, such as testPreset(), testPresets() and testLeaks(), is logged at each level.
int GDTesterLogged(int code) {
  if (code != 0 && code != 1007) QV_LOG_EVENT(code);
  return code;
}

// Whether a length converted there and back came home (within a millionth of it).
bool GDTesterSameLength(double length, double back) {
  // The tolerance is relative above 1 and fixed below it: a length of 2000 may be off by 0.002,
  // one of 0.01 by 0.000001. The floor of 1.0 keeps tiny lengths from demanding more than rounding
  // allows.
  return std::fabs(back - length) <= 1e-6 * std::max(1.0, std::fabs(length));
}

// The resize presets' usage of the preset service.
constexpr int kGDTesterResizePresetUsage = 2;

}  // namespace

// Copies the shared columns first, then walks outward from each side with a cursor that bounces
// inside the shared span. Pixels are read from src alone, never from columns already written in
// dst.
void GDStackTester::wrapRow(const uint8_t* src, int32_t srcFirst, int32_t srcEnd, uint8_t* dst, int32_t dstFirst,
                            int32_t dstEnd, int32_t bytes) {
  if (!src || !dst || bytes <= 0) return;
  // The mirror turns at the ends of the shared span, not of the source. Source columns 0 to 3 with
  // a destination of 2 to 5 share 2 and 3, so column 4 reads 2 and column 5 reads 3.
  const int32_t lo = std::max(srcFirst, dstFirst), hi = std::min(srcEnd, dstEnd);
  if (hi <= lo) return;
  // The column is widened before the multiplication, so negative columns step back from the row
  // pointer and wide rows do not overflow 32 bits.
  const auto copy = [&](int32_t to, int32_t from) {
    std::memcpy(dst + ptrdiff_t(to) * bytes, src + ptrdiff_t(from) * bytes, size_t(bytes));
  };
  for (int32_t c = lo; c < hi; ++c) copy(c, c);
  // A single shared pixel has no partner to mirror; the columns outside it keep what dst held
  // before.
  if (hi - lo < 2) return;
  if (dstFirst < lo) {
    // The cursor runs right while the column runs left. With lo 0 and hi 4, columns -1, -2 and -3
    // read 1, 2 and 3; the cursor is then 4 and bounces, so column -4 reads 2.
    int32_t cursor = lo + 1, step = 1;
    for (int32_t c = lo - 1; c >= dstFirst; --c) {
      GDTesterBounce(cursor, step, lo, hi);
      copy(c, cursor);
      cursor += step;
    }
  }
  if (dstEnd > hi) {
    // The opposite walk on the right: columns 4, 5 and 6 read 2, 1 and 0, then the cursor bounces
    // from -1 and column 7 reads 1.
    int32_t cursor = hi - 2, step = -1;
    for (int32_t c = hi; c < dstEnd; ++c) {
      GDTesterBounce(cursor, step, lo, hi);
      copy(c, cursor);
      cursor += step;
    }
  }
}

// For columns -2 to 5 the result is 13, 9, 5, 9, 13, 17, 13, 9.
std::vector<uint32_t> GDStackTester::wrapCase(int32_t first, int32_t end) {
  const uint32_t source[4] = {5, 9, 13, 17};
  if (end <= first) return {};
  // Zero marks columns that wrapRow() left unwritten: first 3 and end 6 share one pixel and give
  // 17, 0, 0.
  std::vector<uint32_t> out(size_t(end - first), 0);
  // The destination row's column 0 lies `first` pixels before the buffer's start when first < 0.
  uint8_t* row = reinterpret_cast<uint8_t*>(out.data()) - ptrdiff_t(first) * 4;
  wrapRow(reinterpret_cast<const uint8_t*>(source), 0, 4, row, first, end, 4);
  return out;
}

// A fresh document is used for each call, so no setting carries over from one case to the next.
// outBounds is written only when all steps succeed.
int GDStackTester::testSingleEdgePhysicalResize(_QVRect rect, int32_t type, double size, float resolution,
                                                int32_t units, _QVRect* outBounds) {
  QVRef<GDStackDocCtrlr> doc(new GDStackDocCtrlr());
  GDStackLayer* layer = nullptr;
  if (int err = doc->initializeWithEmptyLayer(rect, 1, layer)) return GDTesterLogged(err);
  // Density and resolution go in before the size, because a physical length becomes pixels through
  // them. Millimetres take the same density unit as centimetres.
  doc->setDocDensityUnits(units == kDimInches ? QVDensityUnits(1) : QVDensityUnits(2));
  doc->setDocResolutionX(resolution);
  if (int err = doc->changeResizeType(GDResizeType(type))) return GDTesterLogged(err);
  if (int err = doc->changeResizeUnits(DimUnits(units))) return GDTesterLogged(err);
  if (int err = doc->resize(GDResizeType(type), size, DimUnits(units))) return GDTesterLogged(err);
  if (outBounds) *outBounds = doc->outputBounds();
  return 0;
}

// All cases draw from one generator, so adding, removing or reordering a draw changes every later
// case. A failed case is only left out of the count; the loop goes on.
int GDStackTester::testSingleEdgePhysicalResizes() {
  static const int32_t kTestTypes[] = {kGDResizeWidth, kGDResizeHeight, kGDResizeShortEdge, kGDResizeLongEdge};
  static const int32_t kTestUnits[] = {kDimInches, kDimCentimetres, kDimMillimetres};
  std::minstd_rand random(1);
  const auto draw = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  int succeeded = 0;
  for (int pass = 0; pass < 500; ++pass) {
    const int32_t unit = kTestUnits[draw(0, 2)];
    int resolution = draw(72, 900);
    // Rounds to the nearest ten, which makes a per-centimetre resolution a whole number of pixels
    // per millimetre: 437 becomes 440, and 72 becomes 70.
    if (unit == kDimMillimetres) resolution = (resolution + 5) / 10 * 10;
    const int width = draw(512, 2000), height = draw(512, 2000);
    double size = draw(5, 80);
    // The size is drawn as inches and turned into the unit, cut to a whole number: 5 becomes 12
    // cm, and 7 becomes 177 mm.
    if (unit == kDimCentimetres) size = std::floor(size * 2.54);
    if (unit == kDimMillimetres) size = std::floor(size * 25.4);
    const int32_t type = kTestTypes[draw(0, 3)];
    if (testSingleEdgePhysicalResize({0, 0, width, height}, type, size, float(resolution), unit) == 0) ++succeeded;
  }
  return succeeded;
}

int GDStackTester::testAutoRotate(_QVRect* outBounds) {
  QVRef<GDStackDocCtrlr> portrait(new GDStackDocCtrlr());
  GDStackLayer* layer = nullptr;
  if (int err = portrait->initializeWithEmptyLayer({0, 0, 1000, 1500}, 1, layer)) return GDTesterLogged(err);
  portrait->setDocDensityUnits(QVDensityUnits(1));
  portrait->setDocResolutionX(300.0f);
  if (int err = portrait->changeResizeType(kGDResizeDimensions)) return GDTesterLogged(err);
  // 8 inches at 300 pixels per inch make the portrait document 2400 pixels wide.
  if (int err = portrait->resize(kGDResizeWidth, 8.0, kDimInches)) return GDTesterLogged(err);
  CFDataRef archive = nullptr;
  if (int err = portrait->createPresetArchive(archive)) return GDTesterLogged(err);
  QVRef<GDStackDocCtrlr> landscape(new GDStackDocCtrlr());
  // From here on failures are kept in status instead of returned at once, since the archive must
  // be released on every path.
  int status = landscape->initializeWithEmptyLayer({0, 0, 1500, 1000}, 1, layer);
  if (status == 0) status = landscape->syncArchive(archive);
  if (status == 0 && outBounds) *outBounds = landscape->outputBounds();
  if (archive) CFRelease(archive);
  return GDTesterLogged(status);
}

GDStackTester::~GDStackTester() { setTestImage(nullptr); }

// The created image carries a reference of its own and setTestImage() takes another, so the local
// one is released. If no image could be made, the old one is forgotten, 0 is still returned and
// testPreset() then answers 1005.
int GDStackTester::loadTestImage() {
  QVImageRef image = HMImageDataProvider::createImageFromPicture(ZarvoImageUnavailable::image(QSize(256, 256)));
  setTestImage(image);
  if (image) QVImageRelease(image);
  return 0;
}

// Retains before releasing: setting the image already held could otherwise free it in between.
void GDStackTester::setTestImage(QVImageRef image) {
  if (image) QVImageRetain(image);
  if (fTestImage) QVImageRelease(fTestImage);
  fTestImage = image;
}

// Makes 32 runs: two units by four units by four passes.
int GDStackTester::testConvertTileUnits(int* outRuns) {
  std::minstd_rand random(1);
  std::uniform_real_distribution<double> real(0.0, 1.0);
  std::uniform_int_distribution<int> whole(1, 2000);
  int failed = 0, runs = 0;
  for (const TileUnits from : {kTilePercent, kTileInches})
    for (const TileUnits to : {kTilePixels, kTilePercent, kTileInches, kTileCentimetres})
      for (int pass = 0; pass < 4; ++pass) {
        const double resolution = 72.0 + real(random) * 828.0;
        const double reference = whole(random);
        // The length is in the unit `to`: it is converted to `from` and back again, so length and
        // back can be compared directly. Pixel lengths are drawn whole.
        const double length = to == kTilePixels ? double(whole(random)) : 0.01 + real(random) * 100.0;
        double there = 0, back = 0;
        const bool done =
            GDUnitUtils::convertUnits(resolution, QVDensityUnits(1), reference, length, to, there, from) &&
            GDUnitUtils::convertUnits(resolution, QVDensityUnits(1), reference, there, from, back, to);
        ++runs;
        if (!done || !GDTesterSameLength(length, back)) ++failed;
      }
  if (outRuns) *outRuns = runs;
  return failed;
}

// Makes 50 runs: two units by five units by five passes.
int GDStackTester::testConvertDimUnits(int* outRuns) {
  std::minstd_rand random(1);
  std::uniform_real_distribution<double> real(0.0, 1.0);
  std::uniform_int_distribution<int> whole(1, 2000);
  int failed = 0, runs = 0;
  for (const DimUnits from : {kDimInches, kDimCentimetres})
    for (const DimUnits to : {kDimPixels, kDimPercent, kDimInches, kDimCentimetres, kDimMillimetres})
      for (int pass = 0; pass < 5; ++pass) {
        // The density unit follows `from` and must be the same both ways, or the trip back would
        // scale differently.
        const QVDensityUnits density = from == kDimInches ? QVDensityUnits(1) : QVDensityUnits(2);
        const double resolution = 72.0 + real(random) * 828.0;
        const double reference = whole(random);
        const double length = to == kDimPixels ? double(whole(random)) : 0.01 + real(random) * 100.0;
        double there = 0, back = 0;
        const bool done = GDUnitUtils::convertUnits(resolution, density, reference, length, to, there, from) &&
                          GDUnitUtils::convertUnits(resolution, density, reference, there, from, back, to);
        ++runs;
        if (!done || !GDTesterSameLength(length, back)) ++failed;
      }
  if (outRuns) *outRuns = runs;
  return failed;
}

// Tracking is on before the first render and no return stands between that and switching it off.
// The tested and leaking counters are not reset, so they add up over several sweeps.
int GDStackTester::testLeaks() {
  QVCoreImage::setTrackImages(true);
  loadTestImage();
  int status = 0;
  QVNDService* service = QVNDService::sharedInstance();
  QList<QVNDPresetCategory*> categories;
  if (!service)
    status = 1002;
  else
    status = service->childCategoriesCopy(QString(), kGDTesterResizePresetUsage, categories);
  // After a failure the loop still visits the remaining categories, but only to release them. A
  // category that names no plug-in counts as one for resizing.
  for (QVNDPresetCategory* category : categories) {
    const bool forResize =
        category->pluginIDs().isEmpty() || category->pluginIDs().contains(HMConstants::kQVKTZPluginIDResize);
    if (status == 0 && forResize) {
      QList<QVNDPresetWrapper*> presets;
      status = service->presetsByCategoryCopy(category, false, presets);
      if (status == 0) status = testPresets(presets);
      // The presets are released whether the query and the checks succeeded or not.
      for (QVNDPresetWrapper* preset : presets) preset->Release();
    }
    category->Release();
  }
  QVCoreImage::setTrackImages(false);
  return GDTesterLogged(status);
}

// A leak alone does not stop the sweep: testPreset() counts and logs it, but returns the status of
// the render.
int GDStackTester::testPresets(const QList<QVNDPresetWrapper*>& presets) {
  for (QVNDPresetWrapper* preset : presets)
    if (int err = testPreset(preset)) return GDTesterLogged(err);
  return 0;
}

int GDStackTester::testPreset(const QVNDPresetWrapper* preset) {
  if (!fTestImage) return 1005;
  const int64_t before = QVCoreImage::allocatedImageCount();
  int status = 0;
  {
    // The inner block ends the document's life before the images are counted again; images it
    // still held would otherwise look like leaks.
    QVRef<GDStackDocCtrlr> doc(new GDStackDocCtrlr(fTestImage));
    doc->setDocDensityUnits(QVDensityUnits(1));
    doc->setDocResolutionX(300.0f);
    status = doc->changeResizeType(kGDResizePercentage);
    if (status == 0) status = doc->resize(kGDResizePercentage, 200.0, kDimPercent);
    if (status == 0) {
      QVCoreStackCreateImageParams params(QStringLiteral("Test Leaks"));
      QVCoreImage* image = nullptr;
      status = static_cast<QVCoreStackDocCtrlr*>(doc.get())->createImage(params, image);
      // Released even when createImage() reported a failure, so a partial result is not counted as
      // a leak.
      if (image) image->Release();
    }
    GDTesterLogged(status);
  }
  // A render that failed is counted as tested too; only a missing test image leaves the count
  // alone.
  ++fTested;
  if (QVCoreImage::allocatedImageCount() != before) {
    ++fLeaking;
    const QString name = preset ? preset->name() : QString();
    const QString id = preset ? preset->uuid() : QString();
    QVLogUTF8("------Leaking Preset Name: %s, %s\n", name.toUtf8().constData(), id.toUtf8().constData());
    QVLogUTF8("%s\n", QVCoreImage::createReport().toUtf8().constData());
  }
  return status;
}
