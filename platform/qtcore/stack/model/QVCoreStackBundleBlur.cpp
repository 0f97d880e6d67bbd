// The blur bundle: which of its five filters is switched on, and the radial blur's centre.
#include "QVCoreStackBundleBlur.h"

#include <algorithm>
#include <cmath>

#include "QVCoreStackItem.h"
#include "QVCoreStatics.h"
#include "model/QVCoreStackBundleKinds.h"

namespace {
// Maps a blur kind's index to its filter and switch, and answers all questions about the kinds
// through that table. The index is the position in the table, so its order must match the kind
// constants such as kGaussian and kRadial. The switches and the radial centre live in the filter
// items, and the bundle has no second copy here.
const stackbundlekinds::Kind kKindKeys[QVCoreStackBundleBlur::kKinds] = {
    {"QVCoreFilterGaussianBlur", "GaussianBlurEnabled"}, {"QVCoreFilterMotionBlur", "MotionBlurEnabled"},
    {"QVCoreFilterRadialBlur", "RadialBlurEnabled"},     {"QVCoreFilterSurfaceBlur", "SurfaceBlurEnabled"},
    {"QVCoreFilterBoxBlur", "BoxBlurEnabled"},
};
// Guards each table access by a caller's index; an unknown kind gives null or false, or is
// ignored.
bool KnownBlurKind(int kind) { return kind >= 0 && kind < QVCoreStackBundleBlur::kKinds; }
}  // namespace

QVCoreStackBundleBlur::QVCoreStackBundleBlur(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(PCModel::kBundleBlur, desc) {}

QVCoreStackBundleBlur::~QVCoreStackBundleBlur() = default;

QVCoreStackBundle* QVCoreStackBundleBlur::createCopy() const { return new QVCoreStackBundleBlur(*this); }

const char* QVCoreStackBundleBlur::filterClassID(int kind) {
  return KnownBlurKind(kind) ? kKindKeys[kind].filter : nullptr;
}

QVCoreStackItem* QVCoreStackBundleBlur::kindItem(int kind) const {
  return KnownBlurKind(kind) ? stackbundlekinds::ItemOf(*this, kKindKeys[kind]) : nullptr;
}

bool QVCoreStackBundleBlur::isFilterEnabled(int kind) const {
  return KnownBlurKind(kind) && stackbundlekinds::Enabled(*this, kKindKeys[kind]);
}

void QVCoreStackBundleBlur::setFilterEnabled(int kind, bool enabled) {
  if (KnownBlurKind(kind)) stackbundlekinds::SetEnabled(*this, kKindKeys[kind], enabled);
}

int QVCoreStackBundleBlur::blurTypeIndex() const {
  // The lowest index wins: with kinds 1 and 4 both on, the result is 1. With none on it is
  // kGaussian, so ask isFilterEnabled whether that blur is on.
  for (int kind = 0; kind < kKinds; ++kind)
    if (isFilterEnabled(kind)) return kind;
  return kGaussian;
}

_QVPointF QVCoreStackBundleBlur::radialBlurCenterPoint() const {
  const QVCoreStackItem* item = kindItem(kRadial);
  return item ? item->paramQVPointF(CFSTR("RadialBlurCenter")) : _QVPointF{0.5f, 0.5f};
}

void QVCoreStackBundleBlur::setRadialBlurCenterPoint(_QVPointF at) {
  QVCoreStackItem* item = kindItem(kRadial);
  if (!item) return;
  // A point off the photo is held to its edge; one that is no number, to the middle.
  const auto hold = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.5f; };
  // Each coordinate is held on its own: (1.2, NaN) is stored as (1, 0.5).
  item->setParamQVPointF(CFSTR("RadialBlurCenter"), _QVPointF{hold(at.x), hold(at.y)});
}
