// The scaler calls over the enlarger: the control record picks its settings, the start record the
// sizes and pixel layout, the scale record the buffers.
#include "STScaler.h"

#include <new>

#include "STEnlarger.h"

// What one scaler carries between calls: the control copied when it was opened, then the run
// record, channel count and bytes per sample that STStartScale stores. STScaleImage refuses to
// work until started is true.
struct STScaler {
  STScaleControlStruct control{};
  bool started = false;
  STStartScaleRecord run{};
  int channels = 0, bytes = 0;
};

namespace {
// Channels and bytes per sample of an interleaved layout the enlarger takes; false for the rest.
bool LayoutShape(int32_t layout, int& channels, int& bytes) {
  // RGBX has the same shape as RGBA, so its fourth byte takes the enlarger's path for a last
  // channel of four: resampled, without correction. Planar, grey, CMYK and Lab layouts fall to the
  // default.
  switch (layout) {
    case kSTLayoutInterleaved + kSTFormatRGB8:
      channels = 3, bytes = 1;
      return true;
    case kSTLayoutInterleaved + kSTFormatRGBA8:
    case kSTLayoutInterleaved + kSTFormatRGBX8:
      channels = 4, bytes = 1;
      return true;
    case kSTLayoutInterleaved + kSTFormatRGB16:
      channels = 3, bytes = 2;
      return true;
    case kSTLayoutInterleaved + kSTFormatRGBA16:
      channels = 4, bytes = 2;
      return true;
    default:
      return false;
  }
}
}  // namespace

extern "C" {

int STGetDefaultScaleControlStruct(STScaleControlStruct* control) {
  if (!control) return 1005;
  *control = STScaleControlStruct{};
  control->biasY = 3;
  control->threshold = 25;
  control->smoothness = 0;
  control->level = 2;
  return 0;
}

int STOpenScaler(const STScaleControlStruct* control, STScalerRef* outScaler) {
  // Cleared before the other checks, so a failed open leaves a null that STCloseScaler accepts.
  if (!outScaler) return 1005;
  *outScaler = nullptr;
  if (!control) return 1005;
  // A failed allocation becomes code 1002 here rather than an exception crossing the C interface.
  auto* scaler = new (std::nothrow) STScaler;
  if (!scaler) return 1002;
  scaler->control = *control;
  *outScaler = scaler;
  return 0;
}

int STStartScale(STScalerRef scaler, STStartScaleRecord* start) {
  // The caller must fill in size before the call; a record of another size is refused before its
  // other fields are read.
  if (!scaler || !start || start->size != int64_t(sizeof(STStartScaleRecord))) return 1005;
  if (start->sourceWidth <= 0 || start->sourceHeight <= 0 || start->destinationWidth <= 0 ||
      start->destinationHeight <= 0)
    return 1005;
  // The layout is checked before anything is written, so a refused start leaves the caller's
  // record and a run already started as they were.
  int channels = 0, bytes = 0;
  if (!LayoutShape(start->layout, channels, bytes)) return 1004;
  start->firstSource = {0, 0, start->sourceWidth, start->sourceHeight};
  start->firstDestination = {0, 0, start->destinationWidth, start->destinationHeight};
  // Stored after the first pieces are filled in. The run works from this copy, so later changes to
  // the caller's record do not reach it.
  scaler->run = *start;
  scaler->channels = channels;
  scaler->bytes = bytes;
  scaler->started = true;
  return 0;
}

int STScaleImage(STScalerRef scaler, STScaleImageRecord* scale) {
  if (!scaler || !scale || !scaler->started || scale->size != int32_t(sizeof(STScaleImageRecord))) return 1005;
  if (!scale->source || !scale->source[0] || !scale->sourceRowBytes || !scale->destination || !scale->destination[0] ||
      !scale->destinationRowBytes)
    return 1005;
  const STStartScaleRecord& run = scaler->run;
  // The whole source goes through in this one call, which is why the next pieces are left empty
  // below. The settings are derived from the stored control each time.
  const int err =
      STEnlarger::run(scale->source[0], *scale->sourceRowBytes, run.sourceWidth, run.sourceHeight,
                      scale->destination[0], *scale->destinationRowBytes, run.destinationWidth, run.destinationHeight,
                      scaler->channels, scaler->bytes, STEnlarger::fromControl(scaler->control));
  scale->percentDone = err == 0 ? 100 : 0;
  scale->nextSource = {};
  scale->nextDestination = {};
  return err;
}

int STEndScale(STScalerRef scaler) {
  if (!scaler) return 1005;
  // Only the flag drops; the control stays, so the same scaler can be started again with other
  // sizes.
  scaler->started = false;
  return 0;
}

void STCloseScaler(STScalerRef scaler) { delete scaler; }

}  // extern "C"
