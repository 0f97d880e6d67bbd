// Colour profile handles: image and colour conversions, soft proofs, and the colour cubes a
// profile builds, each forwarded to the profile object.
#include "Color/LCMSColorProfile.h"
#include "Color/LCMSImageConversion.h"
#include "QVColorProfile.h"
#include "QVGuard.h"

namespace {

// Offers colour profile operations as C functions on opaque handles. Calls on a profile check the
// required handles, turn them into profile objects and run the matching method inside QVGuard,
// passing its result code back. Shorter variants only fill in defaults and call a fuller one. A
// conversion object can also be created once, run on several rectangles and then destroyed by the
// caller.
IImageColorProfile* P(QVColorProfileRef profile) { return IImageColorProfile::From(profile); }

// Conversions that run on several threads ask for this many; four bands at most are used.
constexpr int32_t kApplyThreads = 12;

}  // namespace

extern "C" {

// Requests the multi-threaded run and reports no progress.
int QVColorProfileApplyToImage(QVColorProfileRef profile, struct __QVImage* image) {
  return QVColorProfileApplyToImage3(profile, image, kApplyThreads, nullptr);
}

// Runs with a thread count of 1, so a caller who wants both progress and threads needs
// QVColorProfileApplyToImage3.
int QVColorProfileApplyToImage2(QVColorProfileRef profile, struct __QVImage* image, struct __QVProgress* progress) {
  return QVColorProfileApplyToImage3(profile, image, 1, progress);
}

// Both shorter variants end here, so the check of the profile handle is made once for all three.
int QVColorProfileApplyToImage3(QVColorProfileRef profile, struct __QVImage* image, int32_t threads,
                                struct __QVProgress* progress) {
  QV_REQUIRE_ARG(profile, kQVResultBadParam);
  return QVGuard([&] { return P(profile)->ApplyToImage(image, threads, progress); });
}

int QVColorProfileApplyToImageRect(QVColorProfileRef profile, struct __QVImage* source, struct __QVImage* destination,
                                   _QVRect rect) {
  QV_REQUIRE_ARG(profile, kQVResultBadParam);
  return QVGuard([&] { return P(profile)->ApplyToImageRect(source, destination, rect); });
}

int QVColorProfileConvertProfile(QVColorProfileRef profile, QVColorProfileRef target, struct __QVImage* source,
                                 struct __QVImage* destination, _QVRect rect, QVColorProfileRenderIntent intent) {
  // Fixes the thread count at 1; note that it comes before the intent in the longer signature.
  return QVColorProfileConvertProfile2(profile, target, source, destination, rect, 1, intent);
}

int QVColorProfileConvertProfile2(QVColorProfileRef profile, QVColorProfileRef target, struct __QVImage* source,
                                  struct __QVImage* destination, _QVRect rect, int32_t threads,
                                  QVColorProfileRenderIntent intent) {
  QV_REQUIRE_ARG(profile, kQVResultBadParam);
  // Only the source profile is checked here; target and both images go on to the profile object,
  // which must deal with them.
  return QVGuard([&] { return P(profile)->ConvertProfile(P(target), source, destination, rect, threads, intent); });
}

int QVColorProfileCreateConversion(QVColorProfileRef profile, QVColorProfileRef target, struct __QVImage* source,
                                   struct __QVImage* destination, QVColorProfileRenderIntent intent,
                                   QVColorConversionRef* outConversion) {
  // Checked before the profile because the next statement writes through it. The output is then
  // cleared first, so a call refused for a missing profile still leaves null there.
  QV_REQUIRE_ARG(outConversion, kQVResultBadParam);
  *outConversion = nullptr;
  QV_REQUIRE_ARG(profile, kQVResultBadParam);
  return QVGuard([&] {
    // Starts as null so that the caller gets null when the method fails without setting it.
    LCMSImageConversion* made = nullptr;
    // The error is kept while the object is handed over, so the caller receives both; a conversion
    // it receives is released with QVColorConversionDestroy.
    const int err = P(profile)->CreateConversion(P(target), source, destination, intent, &made);
    *outConversion = reinterpret_cast<QVColorConversionRef>(made);
    return err;
  });
}

int QVColorConversionConvert(QVColorConversionRef conversion, _QVRect rect) {
  QV_REQUIRE_ARG(conversion, kQVResultBadParam);
  // The handle is the LCMSImageConversion pointer itself, cast back here. Each call handles one
  // rectangle, so an image can be worked through in parts with one conversion.
  return QVGuard([&] { return reinterpret_cast<const LCMSImageConversion*>(conversion)->convert(rect); });
}

// Takes ownership of the handle and ends its life; null is accepted, since deleting a null pointer
// does nothing.
void QVColorConversionDestroy(QVColorConversionRef conversion) {
  delete reinterpret_cast<LCMSImageConversion*>(conversion);
}

int QVColorProfileConvertColor(QVColorProfileRef profile, QVColorProfileRef target, uint8_t* red, uint8_t* green,
                               uint8_t* blue, QVColorProfileRenderIntent intent) {
  QV_REQUIRE_ARG(profile, kQVResultBadParam);
  // The channels are passed by pointer, one byte each, to the same overloaded method that the
  // vector form below calls with a single colour.
  return QVGuard([&] { return P(profile)->ConvertColor(P(target), red, green, blue, intent); });
}

int QVColorProfileConvertColorQVVec3F(QVColorProfileRef profile, QVColorProfileRef target, _QVVec3F* color,
                                      QVColorProfileRenderIntent intent) {
  QV_REQUIRE_ARG(profile, kQVResultBadParam);
  return QVGuard([&] { return P(profile)->ConvertColor(P(target), color, intent); });
}

// Needs both the profile and the proof profile; display is passed on without a check here.
int QVColorProfileConvertColorSoftProofQVVec3F(QVColorProfileRef profile, QVColorProfileRef proof,
                                               QVColorProfileRenderIntent intent, QVColorProfileRef display,
                                               bool simulatePaperAndInk, _QVVec3F* color) {
  QV_REQUIRE_ARG(profile, kQVResultBadParam);
  QV_REQUIRE_ARG(proof, kQVResultBadParam);
  // The proof profile and intent come before the display profile, the same order as in the cube
  // version below.
  return QVGuard(
      [&] { return P(profile)->ConvertColorSoftProof(P(proof), intent, P(display), simulatePaperAndInk, color); });
}

int QVColorProfileValidColorTransform(QVColorProfileRef profile, QVColorProfileRef target, struct __QVImage* source,
                                      struct __QVImage* destination, QVColorProfileRenderIntent intent,
                                      bool* outValid) {
  QV_REQUIRE_ARG(profile, kQVResultBadParam);
  // Two results come back: the return value is the status of the call, while the answer goes
  // through outValid.
  return QVGuard([&] { return P(profile)->ValidColorTransform(P(target), source, destination, intent, outValid); });
}

int QVColorProfileCreateRGBColorCube(QVColorProfileRef profile, QVColorSpaceType space) {
  QV_REQUIRE_ARG(profile, kQVResultBadParam);
  // Returns only a status; the variant with outData is the one that hands cube data to the caller.
  return QVGuard([&] { return P(profile)->CreateRGBColorCube(space); });
}

int QVColorProfileCreateRGBColorCube4(QVColorProfileRef profile, QVColorProfileRef target, QVColorSpaceType space) {
  QV_REQUIRE_ARG(profile, kQVResultBadParam);
  // Unlike the image conversions above, this one refuses a missing target before reaching the
  // profile.
  QV_REQUIRE_ARG(target, kQVResultBadParam);
  return QVGuard([&] { return P(profile)->CreateRGBColorCube(P(target), space); });
}

int QVColorProfileCreateRGBColorCube3(QVColorProfileRef profile, QVColorSpaceType space, int32_t gridSize,
                                      CFDataRef* outData) {
  QV_REQUIRE_ARG(profile, kQVResultBadParam);
  // The grid size is forwarded as given, without a range check at this level.
  return QVGuard([&] { return P(profile)->CreateRGBColorCube(space, gridSize, outData); });
}

int QVColorProfileCreateRGBColorCubeSoftProof(QVColorProfileRef profile, QVColorProfileRef proof,
                                              QVColorProfileRenderIntent intent, QVColorProfileRef display,
                                              QVColorSpaceType space, bool gamutCheck, bool simulatePaperAndInk,
                                              int32_t gridSize, CFDataRef* outData) {
  QV_REQUIRE_ARG(profile, kQVResultBadParam);
  QV_REQUIRE_ARG(proof, kQVResultBadParam);
  return QVGuard([&] {
    // The argument order changes here: space moves to the front, ahead of the proof profile. The
    // two adjacent flags keep their order, gamutCheck then simulatePaperAndInk, and swapping them
    // would still compile.
    return P(profile)->CreateRGBColorCubeSoftProof(space, P(proof), intent, P(display), gamutCheck, simulatePaperAndInk,
                                                   gridSize, outData);
  });
}

}  // extern "C"
