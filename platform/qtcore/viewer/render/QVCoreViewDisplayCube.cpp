// The display cubes: built from the profiles (and proof) once per key, applied by lookup.
#include "render/QVCoreViewDisplayCube.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

#include "QVColorCube.h"
#include "QVImageColorTransform.h"
#include "QVLog.h"
#include "QVQtCF.h"

namespace {
// Turns a pair of profiles and an optional proof into a table of colours, and runs pictures
// through it. cubeFor looks its key up in a process-wide cache and builds on a miss, under one
// lock; callers share the immutable result. apply needs no lock, since it only reads the table and
// writes the caller's picture.
std::atomic<int> sBuilt{0};

struct CubeCache {
  std::mutex lock;
  QHash<QString, std::shared_ptr<const QVCoreViewDisplayCube>> cubes;  // a null entry: no cube needed
};

CubeCache& Cache() {
  // Never deleted, so it can still be used while other statics are destroyed at exit.
  static CubeCache* cache = new CubeCache;  // lives for the process
  return *cache;
}

QString NameOf(QVColorProfileRef profile) {
  if (!profile) return QString();
  QVQtCF::Ref<CFStringRef> name(QVColorProfileGetDisplayNameCopy(profile));
  return QVQtCF::toQString(name.get());
}

// Whether two profiles encode colours alike: the same object, the same standard, or the same name.
bool SameProfile(QVColorProfileRef a, QVColorProfileRef b) {
  if (a == b) return true;
  const QVColorProfileStandardProfile sa = QVColorProfileGetStandard(a), sb = QVColorProfileGetStandard(b);
  // Standards 0 and 1 prove no match by themselves; such profiles go on to the comparison by name.
  if (sa == sb && sa != 0 && sa != 1) return true;
  const QString na = NameOf(a), nb = NameOf(b);
  // Two profiles without names are not taken as alike.
  return !na.isEmpty() && na.compare(nb, Qt::CaseInsensitive) == 0;
}

std::vector<float> CubeData(CFDataRef data) {
  std::vector<float> out;
  const size_t want =
      size_t(QVCoreViewDisplayCube::kGrid) * QVCoreViewDisplayCube::kGrid * QVCoreViewDisplayCube::kGrid * 3;
  // A cube has 32 * 32 * 32 * 3 = 98304 floats; data of another length gives an empty vector,
  // which cubeFor treats as failure.
  if (!data || size_t(CFDataGetLength(data)) != want * sizeof(float)) return out;
  out.resize(want);
  std::memcpy(out.data(), CFDataGetBytePtr(data), want * sizeof(float));
  return out;
}
}  // namespace

QVColorProfileRef QVCoreViewDisplayCube::createDisplayProfile(const QVCoreViewColor& color) {
  if (!color.display.isEmpty())
    if (QVColorProfileRef named = QVImageColorTransform::createProfileNamed(color.display)) return named;
  // No display profile handed over (a tool, a test): the screen is taken as sRGB.
  QVColorProfileRef display = QVColorProfileCreateStandard(kQVColorProfileStandardDisplay);
  return display ? display : QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
}

QString QVCoreViewDisplayCube::displayNameOf(QVColorProfileRef profile) { return NameOf(profile); }

int QVCoreViewDisplayCube::builtCount() { return sBuilt.load(); }

std::shared_ptr<const QVCoreViewDisplayCube> QVCoreViewDisplayCube::cubeFor(QVColorProfileRef source,
                                                                            const QVCoreViewColor& color) {
  // Holds only the profile made here, so that the releases below never touch the caller's source.
  QVColorProfileRef standard = source ? nullptr : QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  QVColorProfileRef from = source ? source : standard;
  const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                          .arg(NameOf(from), color.display, color.proof)
                          .arg(color.proofIntent)
                          .arg(int(color.simulatePaperAndInk))
                          .arg(int(color.gamutCheck));
  CubeCache& cache = Cache();
  // Held through the build too: a second thread asking for the same key waits and then finds the
  // cube instead of building it again.
  std::lock_guard<std::mutex> guard(cache.lock);
  auto found = cache.cubes.constFind(key);
  // A null entry is also an answer, so the test is whether the key exists, not whether there is a
  // cube.
  if (found != cache.cubes.constEnd()) {
    if (standard) QVColorProfileRelease(standard);
    return found.value();
  }
  std::shared_ptr<const QVCoreViewDisplayCube> cube;
  QVColorProfileRef display = createDisplayProfile(color);
  QVColorProfileRef proof = color.proof.isEmpty() ? nullptr : QVImageColorTransform::createProfileNamed(color.proof);
  // A proof that was asked for but cannot be opened ends without a cube, rather than with an
  // unproofed one.
  if (!from || !display || (!color.proof.isEmpty() && !proof)) {
    QV_LOG_EVENT(kQVResultStandardProfileMissing);
  } else if (proof) {
    CFDataRef data = nullptr;
    // Any intent other than perceptual is proofed as relative.
    const QVColorProfileRenderIntent intent = color.proofIntent == kQVColorProfileRenderIntentPerceptual
                                                  ? kQVColorProfileRenderIntentPerceptual
                                                  : kQVColorProfileRenderIntentRelative;
    if (QVColorProfileCreateRGBColorCubeSoftProof(from, proof, intent, display, kQVColorSpaceRGB, color.gamutCheck,
                                                  color.simulatePaperAndInk, kGrid, &data) == 0) {
      std::vector<float> values = CubeData(data);
      if (!values.empty()) cube = std::make_shared<QVCoreViewDisplayCube>(std::move(values));
    }
    if (data) CFRelease(data);
    if (!cube) QV_LOG_EVENT(kQVResultTransformFailed);
  } else if (!SameProfile(from, display)) {
    QVColorCubeRef made = QVColorCubeCreateFromProfiles(from, display, kQVColorSpaceRGB);
    // The lookup in apply is written for kGrid points a side, so a cube of another size is
    // refused.
    if (made && QVColorCubeGetGridSize(made) == kGrid) {
      std::vector<float> values = CubeData(QVColorCubeGetDataRef(made));
      if (!values.empty()) cube = std::make_shared<QVCoreViewDisplayCube>(std::move(values));
    }
    if (made) QVColorCubeRelease(made);
    if (!cube) QV_LOG_EVENT(kQVResultTransformFailed);
  }
  if (cube) sBuilt.fetch_add(1);
  if (proof) QVColorProfileRelease(proof);
  if (display) QVColorProfileRelease(display);
  if (standard) QVColorProfileRelease(standard);
  // Null results are stored as well, which keeps a failure from being tried and logged again for
  // every frame.
  cache.cubes.insert(key, cube);
  return cube;
}

void QVCoreViewDisplayCube::apply(QImage& picture) const {
  if (picture.format() != QImage::Format_RGB888 || fData.empty()) return;
  constexpr int32_t g = kGrid;
  // Per 8-bit level: the grid cell below it and the weight of the one above.
  int32_t base[256];
  float weight[256];
  for (int v = 0; v < 256; ++v) {
    const float at = float(v) * float(g - 1) / 255.0f;
    // Level 255 lands on grid point 31; the cap makes that cell 30 with weight 1, so the neighbour
    // at base + 1 stays inside the grid. Level 128 lands at about 15.56: cell 15, weight 0.56.
    base[v] = std::min(int32_t(at), g - 2);
    weight[v] = at - float(base[v]);
  }
  const float* cube = fData.data();
  auto entry = [&](int32_t r, int32_t gg, int32_t b) {
    // One step in red moves 3 floats, one in green 96 and one in blue 3072.
    return cube + 3 * ((size_t(b) * g + size_t(gg)) * g + size_t(r));
  };
  const int width = picture.width();
  for (int y = 0; y < picture.height(); ++y) {
    uint8_t* row = picture.scanLine(y);
    for (int x = 0; x < width; ++x) {
      uint8_t* p = row + 3 * x;
      const int32_t r0 = base[p[0]], g0 = base[p[1]], b0 = base[p[2]];
      const float fr = weight[p[0]], fg = weight[p[1]], fb = weight[p[2]];
      float out[3];
      for (int c = 0; c < 3; ++c) {
        // The digits in the corner names stand for red, green and blue: 1 is the upper neighbour
        // on that axis.
        const float c000 = entry(r0, g0, b0)[c], c100 = entry(r0 + 1, g0, b0)[c];
        const float c010 = entry(r0, g0 + 1, b0)[c], c110 = entry(r0 + 1, g0 + 1, b0)[c];
        const float c001 = entry(r0, g0, b0 + 1)[c], c101 = entry(r0 + 1, g0, b0 + 1)[c];
        const float c011 = entry(r0, g0 + 1, b0 + 1)[c], c111 = entry(r0 + 1, g0 + 1, b0 + 1)[c];
        // Eight corners become four along red, two along green and one value along blue.
        const float c00 = c000 + (c100 - c000) * fr, c10 = c010 + (c110 - c010) * fr;
        const float c01 = c001 + (c101 - c001) * fr, c11 = c011 + (c111 - c011) * fr;
        const float c0 = c00 + (c10 - c00) * fg, c1 = c01 + (c11 - c01) * fg;
        out[c] = c0 + (c1 - c0) * fb;
      }
      // Rounds to the nearest level, 0.5 giving 128, and clamps first so that a cube value outside
      // 0..1 cannot wrap around in the byte.
      for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::clamp(std::lround(out[c] * 255.0f), 0L, 255L));
    }
  }
}
