// The mask bug's settings, their stored dictionary and the gradient each shape makes.
#include "QVPreviewBugModel.h"

#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFString.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "QVLog.h"

// Keeps a mask bug's settings behind a reference-counted handle and works out its pixel bounds and
// its weight at a point. A point is taken relative to the centre in pixels, turned back by the
// rotation, put through Falloff, then inverted if asked and scaled by the opacity.
// WeightsOfRowPart repeats the arithmetic of WeightAt with the row's constants outside the loop,
// so a change to one belongs in both. The kFields table drives copying, comparing, reading and
// writing of the float settings. Only the reference count is atomic; threads sharing a model must
// guard its settings themselves.
struct __QVPreviewBugModel {
  // Starts at the creator's own reference.
  std::atomic<int> references{1};
  // A fraction of the photo: (0.5, 0.5) is its middle, whatever its size.
  _QVPointF centre{0.5f, 0.5f};
  // The vertical extents are fractions of the photo's height, horzRadius of its width.
  float vertExtent = 0.25f;
  float vertTopExtent = 0.15f;
  float vertBotExtent = 0.15f;
  float horzRadius = 0.25f;
  float topFeather = 0.5f;
  float botFeather = 0.5f;
  float feather = 0.5f;
  float opacity = 1.0f;
  float rotation = 0.0f;
  QVPreviewBugShape shape = kQVPreviewBugShapeRadial;
  bool inverted = false;
  int32_t constraint = 0;
};

namespace {
// Sizes run from nothing to ten photos; the centre may lie a photo beyond either edge.
constexpr float kMaxExtent = 10.0f;
constexpr float kCentreReach = 1.0f;

// A NaN or infinity gives the fallback, for which the setters pass the current value. The test
// must come first, since std::clamp would let a NaN through.
float Finite(float value, float low, float high, float otherwise) {
  return std::isfinite(value) ? std::clamp(value, low, high) : otherwise;
}

// Stored codes pass through here before they reach a model, so the shape held is one of these
// four.
bool IsShape(QVPreviewBugShape shape) {
  return shape == kQVPreviewBugShapeNone || shape == kQVPreviewBugShapeRadial ||
         shape == kQVPreviewBugShapeRadialInverted || shape == kQVPreviewBugShapeLinear;
}

// 1 inside, 0 outside, a smooth step over the feathered band [inner, outer].
float Falloff(double at, double inner, double outer) {
  // These two tests also keep the division below away from zero: when inner equals outer, one of
  // them returns.
  if (at <= inner) return 1.0f;
  if (at >= outer) return 0.0f;
  // With a band from 0.5 to 1.0, a point at 0.75 has t = 0.5 and weight 1 - 0.25 * 2 = 0.5.
  const double t = (at - inner) / (outer - inner);
  return float(1.0 - t * t * (3.0 - 2.0 * t));
}

// Ties a dictionary key to a member and its range. A new row takes part in copying, comparing,
// reading and writing; its getter and setter still need a macro line of their own.
struct Field {
  const char* key;
  float __QVPreviewBugModel::*member;
  float low, high;
};
const Field kFields[] = {
    {"VertExtentPercent", &__QVPreviewBugModel::vertExtent, 0.0f, kMaxExtent},
    {"VertTopExtentPercent", &__QVPreviewBugModel::vertTopExtent, 0.0f, kMaxExtent},
    {"VertBotExtentPercent", &__QVPreviewBugModel::vertBotExtent, 0.0f, kMaxExtent},
    {"HorzRadiusPercent", &__QVPreviewBugModel::horzRadius, 0.0f, kMaxExtent},
    {"TopFeatherPercent", &__QVPreviewBugModel::topFeather, 0.0f, 1.0f},
    {"BotFeatherPercent", &__QVPreviewBugModel::botFeather, 0.0f, 1.0f},
    {"FeatherAmountPercent", &__QVPreviewBugModel::feather, 0.0f, 1.0f},
    {"MaskOpacityPercent", &__QVPreviewBugModel::opacity, 0.0f, 1.0f},
    {"RotationAngle", &__QVPreviewBugModel::rotation, float(-4 * M_PI), float(4 * M_PI)},
};

// The caller owns the key and must release it.
CFStringRef Key(const char* name) { return CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8); }

// out changes only on success, so a caller can preload it with the value to keep.
bool ReadFloat(CFDictionaryRef dictionary, const char* name, float& out) {
  CFStringRef key = Key(name);
  const void* value = key ? CFDictionaryGetValue(dictionary, key) : nullptr;
  if (key) CFRelease(key);
  if (!value || CFGetTypeID(value) != CFNumberGetTypeID()) return false;
  double read = 0;
  if (!CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &read) || !std::isfinite(read))
    return false;
  out = float(read);
  return true;
}

// Takes over the caller's reference to value, releasing it after the dictionary has retained it.
// Pass a freshly created object, not a borrowed one.
void Put(CFMutableDictionaryRef dictionary, const char* name, CFTypeRef value) {
  CFStringRef key = Key(name);
  if (key && value) CFDictionarySetValue(dictionary, key, value);
  if (key) CFRelease(key);
  if (value) CFRelease(value);
}

CFNumberRef Number(float value) { return CFNumberCreate(nullptr, kCFNumberFloat32Type, &value); }
CFNumberRef Number(int32_t value) { return CFNumberCreate(nullptr, kCFNumberSInt32Type, &value); }
}  // namespace

QVPreviewBugModelRef QVPreviewBugModelCreate() { return new __QVPreviewBugModel(); }

QVPreviewBugModelRef QVPreviewBugModelRetain(QVPreviewBugModelRef model) {
  // Relaxed order is enough, because the caller already holds a reference that keeps the model
  // alive.
  if (model) model->references.fetch_add(1, std::memory_order_relaxed);
  return model;
}

void QVPreviewBugModelRelease(QVPreviewBugModelRef model) {
  // The acquire-release order makes writes other threads made before their release visible before
  // the last holder deletes.
  if (model && model->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete model;
}

// The settings go over one by one, because the reference count belongs to each model and an atomic
// cannot be copied. A model copied to itself is left alone.
int QVPreviewBugModelCopy(QVPreviewBugModelRef from, QVPreviewBugModelRef to) {
  if (!from || !to) return 1005;
  if (from == to) return 0;
  const int references = to->references.load();
  to->centre = from->centre;
  for (const Field& field : kFields) to->*field.member = from->*field.member;
  to->shape = from->shape;
  to->inverted = from->inverted;
  to->constraint = from->constraint;
  to->references.store(references);
  return 0;
}

bool QVPreviewBugModelEqual(QVPreviewBugModelRef a, QVPreviewBugModelRef b) {
  // Two nulls are equal; a null and a model are not.
  if (!a || !b) return a == b;
  // Allows for float rounding: 0.25 and 0.2500005 count as the same.
  const auto near = [](float x, float y) { return std::fabs(x - y) <= 1e-6f; };
  if (!near(a->centre.x, b->centre.x) || !near(a->centre.y, b->centre.y)) return false;
  for (const Field& field : kFields)
    if (!near(a->*field.member, b->*field.member)) return false;
  return a->shape == b->shape && a->inverted == b->inverted;
}

// Reads over the model's present settings: a missing or mistyped entry leaves its setting as it
// was and is not an error. Start from a new model to get defaults for absent keys.
int QVPreviewBugModelInitWithDictionary(QVPreviewBugModelRef model, CFDictionaryRef dictionary) {
  if (!model || !dictionary || CFGetTypeID(dictionary) != CFDictionaryGetTypeID()) return 1005;
  float x = model->centre.x, y = model->centre.y;
  // The centre moves only when both coordinates are readable. Each is then limited to -1 to 2, so
  // a stored 3 becomes 2.
  if (ReadFloat(dictionary, "BugCenterX", x) && ReadFloat(dictionary, "BugCenterY", y))
    model->centre = {std::clamp(x, -kCentreReach, 1.0f + kCentreReach), std::clamp(y, -kCentreReach, 1.0f + kCentreReach)};
  for (const Field& field : kFields) {
    float value = 0;
    if (ReadFloat(dictionary, field.key, value)) model->*field.member = std::clamp(value, field.low, field.high);
  }
  CFStringRef shapeKey = Key("BugShape");
  const void* shape = shapeKey ? CFDictionaryGetValue(dictionary, shapeKey) : nullptr;
  if (shapeKey) CFRelease(shapeKey);
  int64_t code = 0;
  // The range is checked on the 64-bit value before the cast, so a code too large for 32 bits
  // cannot be cut down to one that IsShape accepts.
  if (shape && CFGetTypeID(shape) == CFNumberGetTypeID() &&
      CFNumberGetValue(static_cast<CFNumberRef>(shape), kCFNumberSInt64Type, &code) && code >= 0 &&
      code <= 0xffffffffLL && IsShape(QVPreviewBugShape(code)))
    model->shape = QVPreviewBugShape(code);
  float inverted = 0;
  // Inverted is read as a number, nonzero meaning true; a CFBoolean is not a CFNumber and would be
  // ignored.
  if (ReadFloat(dictionary, "Inverted", inverted)) model->inverted = inverted != 0;
  return 0;
}

// The caller owns the result and must release it. The constraint bits are not written.
CFDictionaryRef QVPreviewBugModelCreateDictionaryFromModel(QVPreviewBugModelRef model) {
  if (!model) return nullptr;
  CFMutableDictionaryRef out =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  if (!out) return nullptr;
  Put(out, "BugCenterX", Number(model->centre.x));
  Put(out, "BugCenterY", Number(model->centre.y));
  for (const Field& field : kFields) Put(out, field.key, Number(model->*field.member));
  // The shape's code is kept whole: a 32-bit float would round it.
  const int64_t shape = model->shape;
  Put(out, "BugShape", CFNumberCreate(nullptr, kCFNumberSInt64Type, &shape));
  Put(out, "Inverted", Number(int32_t(model->inverted ? 1 : 0)));
  return out;
}

int QVPreviewBugModelDumpToLog(QVPreviewBugModelRef model) {
  if (!model) return 1005;
  char line[400];
  std::snprintf(line, sizeof line,
                "mask bug: centre (%.4f, %.4f) across %.4f, down %.4f (top %.4f, bottom %.4f), feather %.3f "
                "(top %.3f, bottom %.3f), opacity %.3f, rotation %.4f, shape %08x, inverted %d",
                double(model->centre.x), double(model->centre.y), double(model->horzRadius),
                double(model->vertExtent), double(model->vertTopExtent), double(model->vertBotExtent),
                double(model->feather), double(model->topFeather), double(model->botFeather),
                double(model->opacity), double(model->rotation), unsigned(model->shape), model->inverted ? 1 : 0);
  QVLogUTF8("%s", line);
  return 0;
}

// Makes a getter and a setter for one float. The getter gives 0 for a null model. The setter pulls
// a value into range and ignores a non-finite one, returning 0 in both cases; only a null model
// gives 1005.
#define QV_BUG_FLOAT_FIELD(Name, member, low, high)                                     \
  float QVPreviewBugModelGet##Name(QVPreviewBugModelRef model) {                        \
    return model ? model->member : 0.0f;                                                \
  }                                                                                     \
  int QVPreviewBugModelSet##Name(QVPreviewBugModelRef model, float value) {             \
    if (!model) return 1005;                                                            \
    model->member = Finite(value, low, high, model->member);                            \
    return 0;                                                                           \
  }
// Keep these ranges equal to those in kFields, or a value that was set could change when it is
// stored and read back.
QV_BUG_FLOAT_FIELD(VertExtentPercent, vertExtent, 0.0f, kMaxExtent)
QV_BUG_FLOAT_FIELD(VertTopExtentPercent, vertTopExtent, 0.0f, kMaxExtent)
QV_BUG_FLOAT_FIELD(VertBotExtentPercent, vertBotExtent, 0.0f, kMaxExtent)
QV_BUG_FLOAT_FIELD(HorzRadiusPercent, horzRadius, 0.0f, kMaxExtent)
QV_BUG_FLOAT_FIELD(TopFeatherPercent, topFeather, 0.0f, 1.0f)
QV_BUG_FLOAT_FIELD(BotFeatherPercent, botFeather, 0.0f, 1.0f)
QV_BUG_FLOAT_FIELD(FeatherAmountPercent, feather, 0.0f, 1.0f)
QV_BUG_FLOAT_FIELD(MaskOpacityPercent, opacity, 0.0f, 1.0f)
QV_BUG_FLOAT_FIELD(RotationAngle, rotation, float(-4 * M_PI), float(4 * M_PI))
#undef QV_BUG_FLOAT_FIELD

_QVPointF QVPreviewBugModelGetBugCenterRI(QVPreviewBugModelRef model) {
  return model ? model->centre : _QVPointF{0.0f, 0.0f};
}

int QVPreviewBugModelSetBugCenterRI(QVPreviewBugModelRef model, _QVPointF centre) {
  if (!model) return 1005;
  // Each coordinate falls back on its own: a NaN x keeps the old x while y still moves.
  model->centre = {Finite(centre.x, -kCentreReach, 1.0f + kCentreReach, model->centre.x),
                   Finite(centre.y, -kCentreReach, 1.0f + kCentreReach, model->centre.y)};
  return 0;
}

QVPreviewBugShape QVPreviewBugModelGetBugShape(QVPreviewBugModelRef model) {
  return model ? model->shape : kQVPreviewBugShapeNone;
}

int QVPreviewBugModelSetBugShape(QVPreviewBugModelRef model, QVPreviewBugShape shape) {
  // An unknown shape is refused and the current one stays.
  if (!model || !IsShape(shape)) return 1005;
  model->shape = shape;
  return 0;
}

bool QVPreviewBugModelGetInverted(QVPreviewBugModelRef model) { return model && model->inverted; }

int QVPreviewBugModelSetInverted(QVPreviewBugModelRef model, bool inverted) {
  if (!model) return 1005;
  model->inverted = inverted;
  return 0;
}

int32_t QVPreviewBugModelGetConstraintBitfield(QVPreviewBugModelRef model) { return model ? model->constraint : 0; }

int QVPreviewBugModelSetConstraintBitfield(QVPreviewBugModelRef model, int32_t bits) {
  if (!model) return 1005;
  model->constraint = bits;
  return 0;
}

// Bounds the shape itself, clipped to the photo, not every weighted pixel: the full side of a
// linear bug and the outside of an inverted one lie beyond it.
_QVRect QVPreviewBugModelGetBugBoundsInImageCoords(QVPreviewBugModelRef model, int32_t width, int32_t height) {
  if (!model || width <= 0 || height <= 0) return {0, 0, 0, 0};
  const double cx = double(model->centre.x) * width, cy = double(model->centre.y) * height;
  double hx = 0, hy = 0;
  // Absolute values serve because the half sizes below are the same on both sides of the centre.
  const double c = std::fabs(std::cos(double(model->rotation))), s = std::fabs(std::sin(double(model->rotation)));
  if (model->shape == kQVPreviewBugShapeLinear) {
    // The band between its top and bottom lines, as long as the photo's diagonal.
    const double half = 0.5 * std::hypot(double(width), double(height));
    // The larger extent is used on both sides, so the box is symmetric about the centre. On 400 by
    // 300 pixels with extents of 0.15, the half length is 250 and the band 45.
    const double band = std::max(model->vertTopExtent, model->vertBotExtent) * double(height);
    hx = half * c + band * s;
    hy = half * s + band * c;
  } else {
    const double rx = double(model->horzRadius) * width, ry = double(model->vertExtent) * height;
    // The half sizes of the box around a turned ellipse. The default bug on 400 by 200 pixels has
    // radii 100 and 50: unturned it spans 100 to 300 across, and after a quarter turn 150 to 250.
    hx = std::sqrt(rx * rx * c * c + ry * ry * s * s);
    hy = std::sqrt(rx * rx * s * s + ry * ry * c * c);
  }
  // Whole pixels, a float's rounding of the fractions aside.
  constexpr double kSlack = 1e-3;
  // Without the slack, an edge at 99.99999 would floor to 99 and add a column. Clamping before the
  // cast keeps a far-off edge within the integer's range.
  const int32_t left = int32_t(std::clamp(std::floor(cx - hx + kSlack), 0.0, double(width)));
  const int32_t top = int32_t(std::clamp(std::floor(cy - hy + kSlack), 0.0, double(height)));
  const int32_t right = int32_t(std::clamp(std::ceil(cx + hx - kSlack), 0.0, double(width)));
  const int32_t bottom = int32_t(std::clamp(std::ceil(cy + hy - kSlack), 0.0, double(height)));
  // A bug wholly off the photo has both edges clamped to the same side, which gives a zero width
  // or height.
  return {left, top, right - left, bottom - top};
}

// u and v are fractions of the photo, so width and height serve only to give the pixel
// proportions.
float QVPreviewBugModelWeightAt(QVPreviewBugModelRef model, double u, double v, int32_t width, int32_t height) {
  if (!model || width <= 0 || height <= 0 || model->shape == kQVPreviewBugShapeNone) return 0.0f;
  // In the photo's pixels about the bug's centre, turned back by its rotation.
  const double px = (u - double(model->centre.x)) * width, py = (v - double(model->centre.y)) * height;
  const double c = std::cos(double(model->rotation)), s = std::sin(double(model->rotation));
  // At a quarter turn, a point 10 pixels right of the centre becomes dx = 0, dy = -10.
  const double dx = c * px + s * py, dy = -s * px + c * py;
  float weight = 0.0f;
  if (model->shape == kQVPreviewBugShapeLinear) {
    // All of it above the top line, none below the bottom line, the feathers shaping the band.
    const double top = double(model->vertTopExtent) * height, bottom = double(model->vertBotExtent) * height;
    // A band of no height becomes a hard edge through the centre, which avoids dividing by zero.
    // With 150 pixels on each side, the centre lies at 150 / 300 = 0.5 and weighs 0.5.
    if (top + bottom <= 1e-9) {
      weight = dy <= 0 ? 1.0f : 0.0f;
    } else {
      // 0 at the top line, 1 at the bottom one.
      weight = Falloff(std::clamp((dy + top) / (top + bottom), 0.0, 1.0), 0.0, 1.0);
    }
  } else {
    // The tiny minimum keeps a zero radius from dividing by zero.
    const double rx = std::max(1e-6, double(model->horzRadius) * width);
    const double ry = std::max(1e-6, double(model->vertExtent) * height);
    const double r = std::hypot(dx / rx, dy / ry);
    // Feather 0.5 gives full weight out to half the radius, 0.5 at three quarters and 0 just past
    // the rim. With feather 0, the rim itself still counts as inside.
    weight = Falloff(r, 1.0 - double(std::clamp(model->feather, 0.0f, 1.0f)), 1.0 + 1e-9);
    if (model->shape == kQVPreviewBugShapeRadialInverted) weight = 1.0f - weight;
  }
  // On the inverted radial shape this undoes the inversion above, so the two cancel.
  if (model->inverted) weight = 1.0f - weight;
  // Opacity comes after inversion: a weight of 0.2 inverts to 0.8 and at opacity 0.5 gives 0.4.
  return std::clamp(weight, 0.0f, 1.0f) * std::clamp(model->opacity, 0.0f, 1.0f);
}

void QVPreviewBugModelWeightsOfRow(QVPreviewBugModelRef model, double v, int32_t width, int32_t height, int32_t count,
                                   float* out) {
  QVPreviewBugModelWeightsOfRowPart(model, v, width, height, count, 0, count, out);
}

// Fills out[first] up to, but not including, out[last]. out points to the start of the whole row,
// and positions come from count, so a row done in parts gets the same values as one done at once.
void QVPreviewBugModelWeightsOfRowPart(QVPreviewBugModelRef model, double v, int32_t width, int32_t height,
                                       int32_t count, int32_t first, int32_t last, float* out) {
  first = std::max(first, 0), last = std::min(last, count);
  if (count <= 0 || !out || first >= last) return;
  if (!model || width <= 0 || height <= 0 || model->shape == kQVPreviewBugShapeNone) {
    // With nothing to draw the part is still zeroed, so the caller need not clear it.
    std::fill(out + first, out + last, 0.0f);
    return;
  }
  const double c = std::cos(double(model->rotation)), s = std::sin(double(model->rotation));
  // v is the same along the row, so this is worked out once.
  const double py = (v - double(model->centre.y)) * height;
  const float opacity = std::clamp(model->opacity, 0.0f, 1.0f);
  // The closing steps of WeightAt, in the same order: inversion, then opacity.
  const auto finish = [&](float weight) {
    if (model->inverted) weight = 1.0f - weight;
    return std::clamp(weight, 0.0f, 1.0f) * opacity;
  };
  if (model->shape == kQVPreviewBugShapeLinear) {
    const double top = double(model->vertTopExtent) * height, bottom = double(model->vertBotExtent) * height;
    for (int32_t x = first; x < last; ++x) {
      // Samples at pixel centres: four samples lie at 0.125, 0.375, 0.625 and 0.875 of the width.
      const double px = ((x + 0.5) / count - double(model->centre.x)) * width;
      const double dy = -s * px + c * py;
      float weight = 0.0f;
      if (top + bottom <= 1e-9)
        weight = dy <= 0 ? 1.0f : 0.0f;
      else
        weight = Falloff(std::clamp((dy + top) / (top + bottom), 0.0, 1.0), 0.0, 1.0);
      out[x] = finish(weight);
    }
    return;
  }
  const double rx = std::max(1e-6, double(model->horzRadius) * width);
  const double ry = std::max(1e-6, double(model->vertExtent) * height);
  const double inner = 1.0 - double(std::clamp(model->feather, 0.0f, 1.0f)), outer = 1.0 + 1e-9;
  const bool outside = model->shape == kQVPreviewBugShapeRadialInverted;
  // Past the rim the fall-off is 0 (the inverted shape's 1) wherever the point lies.
  const float rim = finish(outside ? 1.0f : 0.0f);
  // A little inside the rim's square, so that the points the shortcut takes are past it.
  const double beyond = outer * outer * (1.0 + 1e-6);
  for (int32_t x = first; x < last; ++x) {
    const double px = ((x + 0.5) / count - double(model->centre.x)) * width;
    const double dx = c * px + s * py, dy = -s * px + c * py;
    const double qx = dx / rx, qy = dy / ry;
    // Comparing squares spares the points far outside a hypot and a fall-off. The margin in beyond
    // leaves points near the rim to the full sum, so the result agrees with WeightAt.
    if (qx * qx + qy * qy > beyond) {
      out[x] = rim;
      continue;
    }
    float weight = Falloff(std::hypot(qx, qy), inner, outer);
    if (outside) weight = 1.0f - weight;
    out[x] = finish(weight);
  }
}
