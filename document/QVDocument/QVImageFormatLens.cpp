// The raw engine's lens database for the develop renderer and the panes, through the engine's
// lens functions bound once.
#include <CoreFoundation/CFArray.h>

#include "LumoraBinding.h"
#include "QVImageFormat.h"
#include "QVLog.h"

namespace {
// Passes lens questions to the raw engine through the function table that LumoraLensFunctions::Get
// supplies, and settles the answer when there is no table. The list functions then give an empty
// array, functions that return a code give an error, and the logging question gives false. A
// profile from QVImageFormatCreateLensProfile serves the row mapping and the model query until it
// is released here.
constexpr int kEngineFunctionMissing = 1058;

// A new array is made each time, so the caller can release it just as it would a list made by the
// engine.
CFArrayRef EmptyArray() { return CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks); }
}  // namespace

CFArrayRef QVImageFormatCreateLensMakersList(void) {
  const LumoraLensFunctions* engine = LumoraLensFunctions::Get();
  CFArrayRef list = nullptr;
  // The list leaves the lambda through the captured variable, and the returned 0 only satisfies
  // LumoraCall. If the engine call fails before the assignment, the list stays null and the caller
  // gets the empty array.
  if (engine) LumoraCall([&] {
      list = engine->createMakersList();
      return 0;
    });
  return list ? list : EmptyArray();
}

CFArrayRef QVImageFormatCreateLensModelsList(CFStringRef maker) {
  const LumoraLensFunctions* engine = LumoraLensFunctions::Get();
  CFArrayRef list = nullptr;
  if (engine) LumoraCall([&] {
      list = engine->createModelsList(maker);
      return 0;
    });
  return list ? list : EmptyArray();
}

int QVImageFormatCreateLensProfile(const struct _QVLumoraLensProfileQuery* query,
                                   struct _QVLumoraLensProfile** outProfile) {
  // The output is cleared before the arguments are judged, so a missing query or a missing engine
  // table still leaves the caller with a null profile.
  if (outProfile) *outProfile = nullptr;
  if (!query || !outProfile) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  const LumoraLensFunctions* engine = LumoraLensFunctions::Get();
  if (!engine) {
    QV_LOG_EVENT(kEngineFunctionMissing);
    return kEngineFunctionMissing;
  }
  return LumoraCall([&] { return engine->createProfile(query, outProfile); });
}

int QVImageFormatLensProfileMapRow(struct _QVLumoraLensProfile* profile, float x, float y, int32_t count, float* out) {
  // A profile exists only where the table was bound.
  const LumoraLensFunctions* engine = profile ? LumoraLensFunctions::Get() : nullptr;
  // A null profile and a missing table give the same code, and neither is logged. The coordinates,
  // count and output buffer go to the engine unchecked.
  if (!engine) return kQVResultBadParam;
  return engine->mapRow(profile, x, y, count, out);
}

CFStringRef QVImageFormatLensProfileGetLensModel(struct _QVLumoraLensProfile* profile) {
  const LumoraLensFunctions* engine = profile ? LumoraLensFunctions::Get() : nullptr;
  return engine ? engine->lensModel(profile) : nullptr;
}

void QVImageFormatLensProfileRelease(struct _QVLumoraLensProfile* profile) {
  // A null profile is ignored, so callers can release after a failed creation without testing
  // first.
  if (const LumoraLensFunctions* engine = profile ? LumoraLensFunctions::Get() : nullptr) engine->release(profile);
}

int QVImageFormatSetLensDatabaseFolder(CFURLRef folder) {
  const LumoraLensFunctions* engine = LumoraLensFunctions::Get();
  if (!engine) {
    QV_LOG_EVENT(kEngineFunctionMissing);
    return kEngineFunctionMissing;
  }
  return LumoraCall([&] { return engine->setFolder(folder); });
}

bool QVImageFormatGetLensCorrectionLogging(void) {
  const LumoraLensFunctions* engine = LumoraLensFunctions::Get();
  return engine && engine->logging();
}

int QVImageFormatDumpLensData(CFStringRef cameraMake, CFStringRef cameraModel, CFStringRef lensMake,
                              CFStringRef lensModel, float focalLength, bool applied, CFStringRef tag) {
  const LumoraLensFunctions* engine = LumoraLensFunctions::Get();
  if (!engine) {
    QV_LOG_EVENT(kEngineFunctionMissing);
    return kEngineFunctionMissing;
  }
  // The braces zero the whole record, so a field not set below reaches the engine as zero. The
  // strings are stored without a retain and the record lives on the stack, so both are good only
  // for the length of this call.
  _QVLumoraLensData record{};
  record.cameraMake = cameraMake;
  record.cameraModel = cameraModel;
  record.lensMake = lensMake;
  record.lensModel = lensModel;
  record.focalLength = focalLength;
  record.lensCorrectionApplied = applied ? 1 : 0;
  return LumoraCall([&] { return engine->dump(&record, tag); });
}
