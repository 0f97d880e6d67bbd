// The lens entry points: matching a photo's lens, the makers and models lists, and lens
// profiles (lensfun's distortion and colour-fringe corrections as a map of the frame).
#include <CoreFoundation/CFArray.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "LumoraLensDb.h"
#include "LumoraLensModel.h"
#include "LumoraText.h"
#include "LumoraWork.h"
#include "QVLog.h"
#include "QVLumora.h"

// Finds lenses in the shared database and turns a match into a profile that maps frame points to
// corrected positions. Each query takes its own shared pointer to the current database, and a
// profile keeps that pointer for as long as it lives. A profile is created, checked for folding
// through the same row mapping that callers use, then handed out, and must be given back with
// QVLumoraLensProfileRelease.
struct _QVLumoraLensProfile {
  std::shared_ptr<const LumoraLensDb> db;  // keeps the lens record alive
  LumoraLensModel model;
  CFStringRef lensModel = nullptr;
  int32_t width = 0, height = 0;
  ~_QVLumoraLensProfile() {
    if (lensModel) CFRelease(lensModel);
  }
};

namespace {
std::atomic<bool> gLensLogging{false};

// The caller owns the returned array. A text that can't be made into a string is left out, so the
// array may be shorter than the list.
CFArrayRef NewArrayOf(const std::vector<std::string>& texts) {
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, CFIndex(texts.size()), &kCFTypeArrayCallBacks);
  if (!array) return nullptr;
  for (const std::string& text : texts)
    if (CFStringRef value = NewStringOf(text)) {
      CFArrayAppendValue(array, value);
      // The array's callbacks retain the value, so this function's own reference has to go or each
      // string would leak.
      CFRelease(value);
    }
  return array;
}

// Whether the green channel's map keeps every radius from the centre to the corners in order:
// a profile that maps a larger radius inside a smaller one would fold the frame.
bool KeepsRadiiInOrder(_QVLumoraLensProfile& profile) {
  // Takes 513 points along the line from the centre (t = 0) to the bottom right corner (t = 1).
  constexpr int kSteps = 512;
  const double cx = profile.width * 0.5, cy = profile.height * 0.5;
  // Starting below zero lets the centre pass with a radius of 0.
  double last = -1;
  std::vector<float> point(6);
  for (int i = 0; i <= kSteps; ++i) {
    const double t = double(i) / kSteps;
    const float x = float(cx + t * (profile.width * 0.5)), y = float(cy + t * (profile.height * 0.5));
    if (QVLumoraLensProfileMapRow(&profile, x, y, 1, point.data()) != 0) return false;
    // Each mapped point is three x, y pairs, and entries 2 and 3 are the middle one, green.
    const double r = std::hypot(point[2] - cx, point[3] - cy);
    // An equal radius is refused too, as two rings would land on one. The finite test is needed
    // because a NaN compares false with last and would slip through.
    if (!std::isfinite(r) || r <= last) return false;
    last = r;
  }
  return true;
}
}  // namespace

// Finding no lens is not an error: the result is 0 and *outLensID stays null, so callers must look
// at both. An empty lens model ends the search before the database is asked.
int QVLumoraGetLensMatch2(const QVLumoraLensMatch* query, CFStringRef* outLensID) {
  if (outLensID) *outLensID = nullptr;
  if (!query || !outLensID) return kQVResultBadParam;
  return LumoraGuarded([&] {
    const std::string model = TextOf(query->lensModel);
    if (model.empty()) return 0;
    // Holding this pointer until the name is copied keeps the camera and lens records valid.
    auto db = LumoraLensDb::Current();
    const lfCamera* camera = db->camera(TextOf(query->cameraMake), TextOf(query->cameraModel));
    if (const lfLens* lens = db->bestLens(camera, TextOf(query->lensMake), model))
      *outLensID = NewStringOf(LensText(lens->Model));
    return 0;
  });
}

// The guard's status is not passed on; a null result is the only sign of failure, and the caller
// owns a list that is returned.
CFArrayRef QVLumoraCreateLensMakersList(void) {
  CFArrayRef result = nullptr;
  LumoraGuarded([&] {
    result = NewArrayOf(LumoraLensDb::Current()->makers());
    return 0;
  });
  return result;
}

CFArrayRef QVLumoraCreateLensModelsList(CFStringRef maker) {
  CFArrayRef result = nullptr;
  LumoraGuarded([&] {
    result = NewArrayOf(LumoraLensDb::Current()->models(TextOf(maker)));
    return 0;
  });
  return result;
}

int QVLumoraDumpQVRAWLENSPARAMS(const _QVLumoraLensData* params, CFStringRef tag) {
  if (!params) return int(kQVResultBadParam);
  return LumoraGuarded([&] {
    // Names from a file are data: their bytes go to the log bounded, never as a format.
    auto text = [](CFStringRef value) {
      std::string out = value ? TextOf(value) : std::string();
      // The cut is in bytes, so it may fall inside a multi-byte character.
      if (out.size() > 255) out.resize(255);
      return out;
    };
    const std::string name = tag ? text(tag) : std::string("lens data");
    QVLogUTF8("%s: camera %s %s", name.c_str(), text(params->cameraMake).c_str(), text(params->cameraModel).c_str());
    QVLogUTF8("%s: lens %s %s", name.c_str(), text(params->lensMake).c_str(), text(params->lensModel).c_str());
    QVLogUTF8("%s: f-number %.1f", name.c_str(), double(params->fNumber));
    QVLogUTF8("%s: focal length %.1f mm (35 mm: %.1f mm)", name.c_str(), double(params->focalLength),
              double(params->focalLength35mm));
    QVLogUTF8("%s: lens correction applied %d", name.c_str(), params->lensCorrectionApplied ? 1 : 0);
    return 0;
  });
}

bool QVLumoraGetLensCorrectionLogging(void) { return gLensLogging.load(); }
void QVLumoraSetLensCorrectionLogging(bool on) { gLensLogging.store(on); }

int QVLumoraSetLensDatabaseFolder(CFURLRef folder) {
  return LumoraGuarded([&] {
    const std::string path = folder ? PathOf(folder) : std::string();
    // An empty path is what a null folder stands for, so a folder without a usable path is refused
    // here rather than taken for null.
    if (folder && path.empty()) return int(kQVResultBadParam);
    return LumoraLensDb::Replace(path) ? 0 : int(kQVResultNotCreated);
  });
}

// The focal length test is written as !(x > 0) so that a NaN fails it as well. A result of 0 with
// a null profile means that no lens matched or that the model could not be set for this focal
// length.
int QVLumoraCreateLensProfile(const QVLumoraLensProfileQuery* query, QVLumoraLensProfileRef* outProfile) {
  if (outProfile) *outProfile = nullptr;
  if (!query || !outProfile || query->width <= 0 || query->height <= 0 || !(query->focalLength > 0) ||
      !std::isfinite(query->focalLength) || !std::isfinite(query->cropFactor) || query->cropFactor < 0)
    return kQVResultBadParam;
  return LumoraGuarded([&] {
    auto db = LumoraLensDb::Current();
    const lfCamera* camera = db->camera(TextOf(query->cameraMake), TextOf(query->cameraModel));
    const lfLens* lens = db->bestLens(camera, TextOf(query->lensMaker), TextOf(query->lensModel));
    if (!lens) return 0;
    // A crop factor of 0 in the query means not given: the camera's own is used, then the lens's,
    // and 1.0 if neither is positive. A query of 0 with a camera of 1.5 gives 1.5.
    float crop = query->cropFactor > 0 ? query->cropFactor : camera && camera->CropFactor > 0 ? camera->CropFactor
                                                                                             : lens->CropFactor;
    if (!(crop > 0)) crop = 1.0f;
    auto profile = std::make_unique<_QVLumoraLensProfile>();
    profile->db = db;
    profile->width = query->width;
    profile->height = query->height;
    if (!profile->model.set(*lens, crop, query->focalLength, query->width, query->height))
      return 0;  // nothing calibrated at this focal length
    profile->lensModel = NewStringOf(LensText(lens->Model));
    // This check maps through the profile itself, so the size and the model must be set before it.
    // On refusal the unique_ptr deletes the profile together with its name.
    if (!KeepsRadiiInOrder(*profile)) {
      QVLog(CFSTR("Lens profile refused: the distortion of \"%s\" at %.1f mm folds the frame"),
            LensText(lens->Model).c_str(), double(query->focalLength));
      return int(kQVResultBadParam);
    }
    *outProfile = profile.release();
    return 0;
  });
}

int QVLumoraLensProfileMapRow(QVLumoraLensProfileRef profile, float x, float y, int32_t count, float* out) {
  if (!profile || !out || count <= 0 || !std::isfinite(x) || !std::isfinite(y)) return kQVResultBadParam;
  // Maps count points one pixel apart on a single row. Point i fills out[6 * i] to out[6 * i + 5],
  // so out needs room for 6 * count floats. Adding i to x as a double avoids the rounding that
  // repeated float steps would build up.
  for (int32_t i = 0; i < count; ++i) profile->model.map(double(x) + i, double(y), out + 6 * size_t(i));
  return 0;
}

// The profile keeps ownership of the string: a caller that needs it after the profile is released
// must retain it. It can be null.
CFStringRef QVLumoraLensProfileGetLensModel(QVLumoraLensProfileRef profile) {
  return profile ? profile->lensModel : nullptr;
}

// Null is accepted, as delete ignores it. The destructor gives back the name, and the profile's
// share in the database ends with it.
void QVLumoraLensProfileRelease(QVLumoraLensProfileRef profile) { delete profile; }
