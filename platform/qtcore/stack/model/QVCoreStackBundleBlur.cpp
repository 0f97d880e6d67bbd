// The blur bundle: which of its five filters is switched on, and the radial blur's centre.
#include "QVCoreStackBundleBlur.h"

#include <algorithm>
#include <cmath>

#include "QVCoreStackItem.h"
#include "QVCoreStatics.h"
#include "QVQtCF.h"

namespace {
struct KindKeys {
  const char* filter;
  const char* enabled;
};
const KindKeys kKindKeys[QVCoreStackBundleBlur::kKinds] = {
    {"QVCoreFilterGaussianBlur", "GaussianBlurEnabled"}, {"QVCoreFilterMotionBlur", "MotionBlurEnabled"},
    {"QVCoreFilterRadialBlur", "RadialBlurEnabled"},     {"QVCoreFilterSurfaceBlur", "SurfaceBlurEnabled"},
    {"QVCoreFilterBoxBlur", "BoxBlurEnabled"},
};
bool KnownKind(int kind) { return kind >= 0 && kind < QVCoreStackBundleBlur::kKinds; }
}  // namespace

QVCoreStackBundleBlur::QVCoreStackBundleBlur(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(PCModel::kBundleBlur, desc) {}

QVCoreStackBundleBlur::~QVCoreStackBundleBlur() = default;

QVCoreStackBundle* QVCoreStackBundleBlur::createCopy() const { return new QVCoreStackBundleBlur(*this); }

const char* QVCoreStackBundleBlur::filterClassID(int kind) {
  return KnownKind(kind) ? kKindKeys[kind].filter : nullptr;
}

QVCoreStackItem* QVCoreStackBundleBlur::kindItem(int kind) const {
  return KnownKind(kind) ? stackItemWithClassID(QLatin1String(kKindKeys[kind].filter)) : nullptr;
}

bool QVCoreStackBundleBlur::isFilterEnabled(int kind) const {
  const QVCoreStackItem* item = kindItem(kind);
  if (!item) return false;
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QLatin1String(kKindKeys[kind].enabled)));
  return item->paramBool(key.get());
}

void QVCoreStackBundleBlur::setFilterEnabled(int kind, bool enabled) {
  QVCoreStackItem* item = kindItem(kind);
  if (!item) return;
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QLatin1String(kKindKeys[kind].enabled)));
  item->setParamBool(key.get(), enabled);
}

int QVCoreStackBundleBlur::blurTypeIndex() const {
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
  item->setParamQVPointF(CFSTR("RadialBlurCenter"), _QVPointF{hold(at.x), hold(at.y)});
}
