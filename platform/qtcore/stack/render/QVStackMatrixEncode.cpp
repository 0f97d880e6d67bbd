// The matrix-and-table output conversion, made from the profiles as Little CMS opened them and
// checked against its float transform once per target profile and intent.
#include "QVStackMatrixEncode.h"

#include <CoreFoundation/CFData.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "QVImage.h"
#include "QVStackEncode.h"

namespace {

// Builds and runs a fast conversion from linear ProPhoto to an RGB profile. For looks the target
// up by its ICC bytes and intent; on a miss, make joins the two profiles' matrices and samples the
// reversed curves, and agreesWithLittleCMS compares the result with the library's own transform
// before the encoder is shared. After that the object is read through const methods: toBytes and
// toWords pass runs of pixels to toLevels, which applies the matrix and sends each channel through
// encode. The list of kept encoders is shared by all callers under one lock.
constexpr cmsTagSignature kColorants[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
constexpr cmsTagSignature kCurves[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
// The colours of the check: a 9-step cube and a ramp of 257 greys.
constexpr int32_t kCheckSide = 9, kCheckRamp = 257;

// Borrows the native handle and never closes it, so it must not outlive the profile it was made
// from. A null profile gives a null handle, which matrixShaper refuses; call that before
// colorants.
struct Profile {
  cmsHPROFILE handle = nullptr;
  explicit Profile(QVColorProfileRef profile)
      : handle(profile ? static_cast<cmsHPROFILE>(QVColorProfileGetNativeProfile(profile)) : nullptr) {}
  // The XYZ connection space is required because the colourants are multiplied as plain XYZ
  // columns; a Lab profile would not fit that arithmetic.
  bool matrixShaper() const {
    return handle && cmsGetColorSpace(handle) == cmsSigRgbData && cmsGetPCS(handle) == cmsSigXYZData &&
           cmsIsMatrixShaper(handle);
  }
  // Columns of the colourants' XYZ (rows X, Y, Z), row-major.
  bool colorants(double m[9]) const {
    for (int c = 0; c < 3; ++c) {
      const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(handle, kColorants[c]));
      if (!xyz) return false;
      m[0 * 3 + c] = xyz->X;
      m[1 * 3 + c] = xyz->Y;
      m[2 * 3 + c] = xyz->Z;
    }
    return true;
  }
};

// Inverts a row-major 3 x 3 matrix by its cofactors. The output must not be the input's array,
// since later elements still read the input.
bool Invert(const double m[9], double out[9]) {
  const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                     m[2] * (m[3] * m[7] - m[4] * m[6]);
  // Written as a negation so that a NaN determinant is refused along with a near-zero one.
  if (!(std::fabs(det) > 1e-12)) return false;
  out[0] = (m[4] * m[8] - m[5] * m[7]) / det;
  out[1] = (m[2] * m[7] - m[1] * m[8]) / det;
  out[2] = (m[1] * m[5] - m[2] * m[4]) / det;
  out[3] = (m[5] * m[6] - m[3] * m[8]) / det;
  out[4] = (m[0] * m[8] - m[2] * m[6]) / det;
  out[5] = (m[2] * m[3] - m[0] * m[5]) / det;
  out[6] = (m[3] * m[7] - m[4] * m[6]) / det;
  out[7] = (m[1] * m[6] - m[0] * m[7]) / det;
  out[8] = (m[0] * m[4] - m[1] * m[3]) / det;
  return true;
}

// Adding a half before the cast rounds to the nearest level: 0.5 becomes 32767.5, then 32768. The
// clamp keeps matrix results outside 0..1 from wrapping round.
uint16_t ToWord(float v) { return uint16_t(std::clamp(v, 0.0f, 1.0f) * 65535.0f + 0.5f); }
uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The encoders of the last few profiles and intents (the screen's and an export's at once), the
// most recently asked first.
struct EncoderEntry {
  std::vector<uint8_t> icc;
  QVColorProfileRenderIntent intent = 0;
  std::shared_ptr<const QVStackMatrixEncode> encoder;  // null: the profile takes Little CMS
};
constexpr size_t kKeptEncoders = 4;

struct EncoderCache {
  std::mutex lock;
  std::vector<EncoderEntry> entries;
};

EncoderCache& Encoders() {
  // Never deleted, so no destructor runs at exit while another thread may still be using the
  // cache.
  static EncoderCache* cache = new EncoderCache;  // lives for the process
  return *cache;
}

}  // namespace

// Also frees the curves of a half-made encoder, when make stopped after the first or second
// channel.
QVStackMatrixEncode::~QVStackMatrixEncode() {
  for (void* curve : fCurves)
    if (curve) cmsFreeToneCurve(static_cast<cmsToneCurve*>(curve));
}

std::shared_ptr<const QVStackMatrixEncode> QVStackMatrixEncode::For(QVColorProfileRef target,
                                                                     QVColorProfileRenderIntent intent) {
  CFDataRef data = target ? QVColorProfileCreateICCData(target) : nullptr;
  if (!data) return nullptr;
  // The key is the profile's contents, so two profile objects with equal bytes share one encoder.
  std::vector<uint8_t> icc(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data));
  CFRelease(data);
  EncoderCache& cache = Encoders();
  // Held while an encoder is made and checked too: callers asking for the same profile at once
  // wait and then find it, rather than repeating the work.
  std::lock_guard<std::mutex> guard(cache.lock);
  for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
    if (it->intent != intent || it->icc != icc) continue;
    // Moves the entry found to the front and shifts those before it back by one, so the last entry
    // is the least recently asked for.
    std::rotate(cache.entries.begin(), it, it + 1);
    return cache.entries.front().encoder;
  }
  std::shared_ptr<QVStackMatrixEncode> encoder;
  if (QVColorProfileRef linear = QVColorProfileCreateLinearProPhoto()) {
    encoder = std::make_shared<QVStackMatrixEncode>();
    if (!encoder->make(linear, target) || !encoder->agreesWithLittleCMS(linear, target, intent)) encoder.reset();
    QVColorProfileRelease(linear);
  }
  // Dropping an entry releases only the cache's share; a render still holding that encoder keeps
  // it alive.
  if (cache.entries.size() >= kKeptEncoders) cache.entries.pop_back();
  // A null encoder is stored as well, so a refused profile is not built and checked again at each
  // request.
  cache.entries.insert(cache.entries.begin(), EncoderEntry{std::move(icc), intent, encoder});
  return encoder;
}

bool QVStackMatrixEncode::make(QVColorProfileRef linear, QVColorProfileRef target) {
  const Profile from(linear), to(target);
  if (!from.matrixShaper() || !to.matrixShaper()) return false;
  // The source's curves must be linear, because encoding applies nothing to the input before the
  // matrix.
  for (cmsTagSignature tag : kCurves) {
    const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(from.handle, tag));
    if (!curve || !cmsIsToneCurveLinear(curve)) return false;
  }
  double source[9], destination[9], inverse[9];
  if (!from.colorants(source) || !to.colorants(destination) || !Invert(destination, inverse)) return false;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      // Source RGB to XYZ, then XYZ to target RGB, as one matrix: the inverse stands on the left
      // because it is applied last.
      for (int k = 0; k < 3; ++k) sum += inverse[r * 3 + k] * source[k * 3 + c];
      fMatrix[r * 3 + c] = float(sum);
    }
  for (int c = 0; c < 3; ++c) {
    const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(to.handle, kCurves[c]));
    cmsToneCurve* reversed = curve ? cmsReverseToneCurve(curve) : nullptr;
    if (!reversed) return false;
    // Stored before the table is sampled, so the destructor owns the curve from here on.
    fCurves[c] = reversed;
    fTables[c] = stackencode::SampleOctaves(
        [reversed](double level) { return double(cmsEvalToneCurveFloat(reversed, cmsFloat32Number(level))); });
  }
  return true;
}

// The intent enters only here: make ignores it, so an intent that moves the library's result by
// more than a level makes the encoder unfit for that pair.
bool QVStackMatrixEncode::agreesWithLittleCMS(QVColorProfileRef linear, QVColorProfileRef target,
                                              QVColorProfileRenderIntent intent) const {
  std::vector<float> colours;
  for (int32_t b = 0; b < kCheckSide; ++b)
    for (int32_t g = 0; g < kCheckSide; ++g)
      for (int32_t r = 0; r < kCheckSide; ++r)
        for (int32_t v : {r, g, b}) colours.push_back(float(v) / float(kCheckSide - 1));
  for (int32_t i = 0; i < kCheckRamp; ++i) {
    // Denser in the shadows, where the curves bend most.
    const float level = std::pow(float(i) / float(kCheckRamp - 1), 3.0f);
    // Cubing puts half the greys below 0.125: step 128 of 256 gives 0.5 cubed.
    colours.insert(colours.end(), {level, level, level});
  }
  const int32_t count = int32_t(colours.size() / 3);
  const _QVRect rect{0, 0, count, 1};
  // Little CMS's float road from end to end (its roads into 8 or 16 bits quantise the linear input
  // to 16 bits first, which the deep shadows show).
  std::vector<float> exact(colours.size());
  QVImageRef source = nullptr, converted = nullptr;
  bool agrees = QVImageCreateMemory(rect, 32, 3, kQVColorSpaceRGB, 0, colours.data(), &source) == 0 &&
                QVImageCreateMemory(rect, 32, 3, kQVColorSpaceRGB, 0, exact.data(), &converted) == 0 &&
                QVColorProfileConvertProfile2(linear, target, source, converted, rect, 1, intent) == 0;
  // The images go first, then exact is read; both were made over vectors that outlive them.
  if (source) QVImageRelease(source);
  if (converted) QVImageRelease(converted);
  if (!agrees) return false;
  std::vector<uint16_t> made(colours.size());
  // Runs the same path as a render, so the matrix, the tables and the rounding are all checked
  // together.
  toWords(colours.data(), made.data(), size_t(count));
  for (size_t i = 0; i < made.size(); ++i)
    if (std::abs(int32_t(made[i]) - int32_t(ToWord(exact[i]))) > 1) return false;
  return true;
}

float QVStackMatrixEncode::encode(int channel, float v) const {
  float encoded;
  if (stackencode::Lookup(v, fTables[channel], &encoded)) return encoded;
  // A NaN the table does not take becomes 0, since it would otherwise reach the curve and then the
  // integer cast.
  if (std::isnan(v)) return 0.0f;
  return cmsEvalToneCurveFloat(static_cast<const cmsToneCurve*>(fCurves[channel]), v);
}

void QVStackMatrixEncode::toLevels(const float* in, float* out, size_t pixels) const {
  const float* m = fMatrix;
  for (size_t i = 0; i < pixels * 3; i += 3) {
    const float r = in[i], g = in[i + 1], b = in[i + 2];
    // Saturated ProPhoto colours can land below 0 or above 1 here even from inputs within 0..1;
    // the quantiser clamps what encode returns.
    out[i] = encode(0, m[0] * r + m[1] * g + m[2] * b);
    out[i + 1] = encode(1, m[3] * r + m[4] * g + m[5] * b);
    out[i + 2] = encode(2, m[6] * r + m[7] * g + m[8] * b);
  }
}

void QVStackMatrixEncode::toBytes(const float* in, uint8_t* out, size_t pixels) const {
  toSamples(in, out, pixels, ToByte);
}

void QVStackMatrixEncode::toWords(const float* in, uint16_t* out, size_t pixels) const {
  toSamples(in, out, pixels, ToWord);
}
