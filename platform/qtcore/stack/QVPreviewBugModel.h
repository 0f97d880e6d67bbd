// A mask bug: one radial or linear gradient placed on the photo, part of a bundle's mask. A
// reference-counted handle reached through C functions, one getter and setter a field.
#pragma once

#include <CoreFoundation/CFDictionary.h>

#include <cstdint>
#include <utility>

#include "QVCoreTypes.h"

typedef struct __QVPreviewBugModel* QVPreviewBugModelRef;

// The bug's shape, a four-character code.
typedef uint32_t QVPreviewBugShape;
constexpr QVPreviewBugShape kQVPreviewBugShapeNone = 0x62734e4f;            // 'bsNO'
constexpr QVPreviewBugShape kQVPreviewBugShapeRadial = 0x6273524f;          // 'bsRO': all of it at the centre
constexpr QVPreviewBugShape kQVPreviewBugShapeRadialInverted = 0x62735249;  // 'bsRI': all of it outside
constexpr QVPreviewBugShape kQVPreviewBugShapeLinear = 0x62734752;          // 'bsGR': all of it above the line

// The constraint a drag keeps while Shift is held.
constexpr int32_t kQVPreviewBugConstraintShift = 8;

// A new bug: centred, a radial quarter of the photo across, half feathered, fully opaque.
QVPreviewBugModelRef QVPreviewBugModelCreate();
QVPreviewBugModelRef QVPreviewBugModelRetain(QVPreviewBugModelRef model);
void QVPreviewBugModelRelease(QVPreviewBugModelRef model);
// Every setting of from into to; 0, 1005 for a null model.
int QVPreviewBugModelCopy(QVPreviewBugModelRef from, QVPreviewBugModelRef to);
// Whether two bugs have the same settings (within a millionth); two nulls are equal.
bool QVPreviewBugModelEqual(QVPreviewBugModelRef a, QVPreviewBugModelRef b);
// The settings from a stored dictionary: fields missing or of another type keep their values,
// numbers outside their ranges are brought in. 0; 1005 for a null model or dictionary.
int QVPreviewBugModelInitWithDictionary(QVPreviewBugModelRef model, CFDictionaryRef dictionary);
// The settings as the dictionary stored with the mask (the caller releases it); null for null.
CFDictionaryRef QVPreviewBugModelCreateDictionaryFromModel(QVPreviewBugModelRef model);
// One line of the settings to the log; 0, 1005 for null.
int QVPreviewBugModelDumpToLog(QVPreviewBugModelRef model);

// The fields. Places and extents are fractions of the photo as oriented: the centre 0..1 across
// its width and height, horizontal sizes of its width, vertical ones of its height; feather and
// opacity 0..1; the rotation in radians. Setters: 0, 1005 for a null model.
_QVPointF QVPreviewBugModelGetBugCenterRI(QVPreviewBugModelRef model);
int QVPreviewBugModelSetBugCenterRI(QVPreviewBugModelRef model, _QVPointF centre);
float QVPreviewBugModelGetVertExtentPercent(QVPreviewBugModelRef model);
int QVPreviewBugModelSetVertExtentPercent(QVPreviewBugModelRef model, float value);
float QVPreviewBugModelGetVertTopExtentPercent(QVPreviewBugModelRef model);
int QVPreviewBugModelSetVertTopExtentPercent(QVPreviewBugModelRef model, float value);
float QVPreviewBugModelGetVertBotExtentPercent(QVPreviewBugModelRef model);
int QVPreviewBugModelSetVertBotExtentPercent(QVPreviewBugModelRef model, float value);
float QVPreviewBugModelGetHorzRadiusPercent(QVPreviewBugModelRef model);
int QVPreviewBugModelSetHorzRadiusPercent(QVPreviewBugModelRef model, float value);
float QVPreviewBugModelGetTopFeatherPercent(QVPreviewBugModelRef model);
int QVPreviewBugModelSetTopFeatherPercent(QVPreviewBugModelRef model, float value);
float QVPreviewBugModelGetBotFeatherPercent(QVPreviewBugModelRef model);
int QVPreviewBugModelSetBotFeatherPercent(QVPreviewBugModelRef model, float value);
float QVPreviewBugModelGetFeatherAmountPercent(QVPreviewBugModelRef model);
int QVPreviewBugModelSetFeatherAmountPercent(QVPreviewBugModelRef model, float value);
float QVPreviewBugModelGetMaskOpacityPercent(QVPreviewBugModelRef model);
int QVPreviewBugModelSetMaskOpacityPercent(QVPreviewBugModelRef model, float value);
float QVPreviewBugModelGetRotationAngle(QVPreviewBugModelRef model);
int QVPreviewBugModelSetRotationAngle(QVPreviewBugModelRef model, float radians);
QVPreviewBugShape QVPreviewBugModelGetBugShape(QVPreviewBugModelRef model);
// A code other than the four shapes is refused with 1005.
int QVPreviewBugModelSetBugShape(QVPreviewBugModelRef model, QVPreviewBugShape shape);
bool QVPreviewBugModelGetInverted(QVPreviewBugModelRef model);
int QVPreviewBugModelSetInverted(QVPreviewBugModelRef model, bool inverted);
int32_t QVPreviewBugModelGetConstraintBitfield(QVPreviewBugModelRef model);
int QVPreviewBugModelSetConstraintBitfield(QVPreviewBugModelRef model, int32_t bits);
// The bug's reach in the pixels of a photo of this size (its bounding box, clipped to the photo).
_QVRect QVPreviewBugModelGetBugBoundsInImageCoords(QVPreviewBugModelRef model, int32_t width, int32_t height);

// How much of the bundle the bug takes at a point of the photo (u, v 0..1 across and down) of
// this size: 0..1, the opacity at most.
float QVPreviewBugModelWeightAt(QVPreviewBugModelRef model, double u, double v, int32_t width, int32_t height);
// The same along a row of a grid over the photo: out[x] the weight at u = (x + 0.5) / count, v,
// each the value WeightAt gives, the rotation's turn taken once and the round bugs' outside
// filled without their fall-off.
void QVPreviewBugModelWeightsOfRow(QVPreviewBugModelRef model, double v, int32_t width, int32_t height, int32_t count,
                                   float* out);
// The same for the grid's columns first..last - 1 only, into out[first..last - 1].
void QVPreviewBugModelWeightsOfRowPart(QVPreviewBugModelRef model, double v, int32_t width, int32_t height,
                                       int32_t count, int32_t first, int32_t last, float* out);

// Holds one reference to a bug (copies retain, the end releases).
class QVPreviewBugModelHolder {
 public:
  QVPreviewBugModelHolder() = default;
  // Takes over a reference the caller has (a created model).
  explicit QVPreviewBugModelHolder(QVPreviewBugModelRef adopted) : fModel(adopted) {}
  QVPreviewBugModelHolder(const QVPreviewBugModelHolder& other) : fModel(QVPreviewBugModelRetain(other.fModel)) {}
  QVPreviewBugModelHolder(QVPreviewBugModelHolder&& other) noexcept : fModel(other.fModel) { other.fModel = nullptr; }
  QVPreviewBugModelHolder& operator=(QVPreviewBugModelHolder other) noexcept {
    std::swap(fModel, other.fModel);
    return *this;
  }
  ~QVPreviewBugModelHolder() { QVPreviewBugModelRelease(fModel); }
  QVPreviewBugModelRef get() const { return fModel; }
  explicit operator bool() const { return fModel != nullptr; }

 private:
  QVPreviewBugModelRef fModel = nullptr;
};
