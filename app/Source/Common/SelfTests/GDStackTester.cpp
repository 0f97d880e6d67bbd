// The resize stack's harness: mirrored rows, random resizes, the orientation hand-over.
#include "GDStackTester.h"

#include <CoreFoundation/CFData.h>

#include <cmath>
#include <cstring>
#include <random>

#include "GDResizeTypes.h"
#include "GDStackDocCtrlr.h"
#include "GDUnitUtils.h"
#include "KTZHostTypes.h"
#include "QVLog.h"

namespace {

// The mirror partner of the cursor: inside [lo, hi) it moves on in its direction; at or past hi
// it bounces to hi - 2 going left, below lo to lo + 1 going right.
void GDTesterBounce(int32_t& cursor, int32_t& step, int32_t lo, int32_t hi) {
  if (cursor >= hi) {
    cursor = hi - 2;
    step = -1;
  } else if (cursor < lo) {
    cursor = lo + 1;
    step = 1;
  }
}

int GDTesterLogged(int code) {
  if (code != 0 && code != 1007) QV_LOG_EVENT(code);
  return code;
}

}  // namespace

void GDStackTester::wrapRow(const uint8_t* src, int32_t srcFirst, int32_t srcEnd, uint8_t* dst, int32_t dstFirst,
                            int32_t dstEnd, int32_t bytes) {
  if (!src || !dst || bytes <= 0) return;
  const int32_t lo = std::max(srcFirst, dstFirst), hi = std::min(srcEnd, dstEnd);
  if (hi <= lo) return;
  const auto copy = [&](int32_t to, int32_t from) {
    std::memcpy(dst + ptrdiff_t(to) * bytes, src + ptrdiff_t(from) * bytes, size_t(bytes));
  };
  for (int32_t c = lo; c < hi; ++c) copy(c, c);
  if (hi - lo < 2) return;
  if (dstFirst < lo) {
    int32_t cursor = lo + 1, step = 1;
    for (int32_t c = lo - 1; c >= dstFirst; --c) {
      GDTesterBounce(cursor, step, lo, hi);
      copy(c, cursor);
      cursor += step;
    }
  }
  if (dstEnd > hi) {
    int32_t cursor = hi - 2, step = -1;
    for (int32_t c = hi; c < dstEnd; ++c) {
      GDTesterBounce(cursor, step, lo, hi);
      copy(c, cursor);
      cursor += step;
    }
  }
}

std::vector<uint32_t> GDStackTester::wrapCase(int32_t first, int32_t end) {
  const uint32_t source[4] = {5, 9, 13, 17};
  if (end <= first) return {};
  std::vector<uint32_t> out(size_t(end - first), 0);
  // The destination row's column 0 lies `first` pixels before the buffer's start when first < 0.
  uint8_t* row = reinterpret_cast<uint8_t*>(out.data()) - ptrdiff_t(first) * 4;
  wrapRow(reinterpret_cast<const uint8_t*>(source), 0, 4, row, first, end, 4);
  return out;
}

int GDStackTester::testSingleEdgePhysicalResize(_QVRect rect, int32_t type, double size, float resolution,
                                                int32_t units, _QVRect* outBounds) {
  QVRef<GDStackDocCtrlr> doc(new GDStackDocCtrlr());
  GDStackLayer* layer = nullptr;
  if (int err = doc->initializeWithEmptyLayer(rect, 1, layer)) return GDTesterLogged(err);
  doc->setDocDensityUnits(units == kDimInches ? QVDensityUnits(1) : QVDensityUnits(2));
  doc->setDocResolutionX(resolution);
  if (int err = doc->changeResizeType(GDResizeType(type))) return GDTesterLogged(err);
  if (int err = doc->changeResizeUnits(DimUnits(units))) return GDTesterLogged(err);
  if (int err = doc->resize(GDResizeType(type), size, DimUnits(units))) return GDTesterLogged(err);
  if (outBounds) *outBounds = doc->outputBounds();
  return 0;
}

int GDStackTester::testSingleEdgePhysicalResizes() {
  static const int32_t kTestTypes[] = {kGDResizeWidth, kGDResizeHeight, kGDResizeShortEdge, kGDResizeLongEdge};
  static const int32_t kTestUnits[] = {kDimInches, kDimCentimetres, kDimMillimetres};
  std::minstd_rand random(1);
  const auto draw = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  int succeeded = 0;
  for (int pass = 0; pass < 500; ++pass) {
    const int32_t unit = kTestUnits[draw(0, 2)];
    int resolution = draw(72, 900);
    if (unit == kDimMillimetres) resolution = (resolution + 5) / 10 * 10;
    const int width = draw(512, 2000), height = draw(512, 2000);
    double size = draw(5, 80);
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
  if (int err = portrait->resize(kGDResizeWidth, 8.0, kDimInches)) return GDTesterLogged(err);
  CFDataRef archive = nullptr;
  if (int err = portrait->createPresetArchive(archive)) return GDTesterLogged(err);
  QVRef<GDStackDocCtrlr> landscape(new GDStackDocCtrlr());
  int status = landscape->initializeWithEmptyLayer({0, 0, 1500, 1000}, 1, layer);
  if (status == 0) status = landscape->syncArchive(archive);
  if (status == 0 && outBounds) *outBounds = landscape->outputBounds();
  if (archive) CFRelease(archive);
  return GDTesterLogged(status);
}
