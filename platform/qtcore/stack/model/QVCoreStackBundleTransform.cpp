// The transform bundle: the pane's units over the perspective filter's keys and the bundle's state.
#include "QVCoreStackBundleTransform.h"

#include <algorithm>
#include <cmath>

#include "QVCoreStackItem.h"
#include "QVQtCF.h"
#include "model/QVCoreFilterDesc.h"

namespace {
// Translates the pane's values to and from float parameters of the perspective filter, which is
// looked up by class ID on every call, while the four keystone corners live on the bundle's state
// item. A missing filter reads as 0 and swallows writes; a missing state item gives corners of
// (-1, -1). The corner getters and the setter index this array directly, so its order must not
// change alone.
const CFStringRef kCorners[4] = {CFSTR("KeystoneTopLeft"), CFSTR("KeystoneTopRight"), CFSTR("KeystoneBottomRight"),
                                 CFSTR("KeystoneBottomLeft")};
}  // namespace

QVCoreStackBundleTransform::QVCoreStackBundleTransform(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(desc->id, desc) {}
QVCoreStackBundleTransform::~QVCoreStackBundleTransform() = default;

QVCoreStackBundle* QVCoreStackBundleTransform::createCopy() const { return new QVCoreStackBundleTransform(*this); }

QVCoreStackItem* QVCoreStackBundleTransform::perspective() const {
  return stackItemWithClassID(QStringLiteral("QVCoreFilterPerspectiveTransform"));
}

float QVCoreStackBundleTransform::perspectiveValue(const char* key) const {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  QVCoreStackItem* item = perspective();
  return item ? item->paramFloat(name.get()) : 0.0f;
}

void QVCoreStackBundleTransform::setPerspectiveValue(const char* key, float value) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  if (QVCoreStackItem* item = perspective()) item->setParamFloat(name.get(), value);
}

// Rounded rather than cut, so a stored fraction a hair under 0.29 still reads as 29.
int QVCoreStackBundleTransform::getScale() const {
  return std::clamp(int(std::lround(perspectiveValue("PerspectiveTransformScale") * 100.0f)), 0, 100);
}
// The model holds a fraction: 25 becomes 0.25, and 150 is first limited to 100 and becomes 1.0.
void QVCoreStackBundleTransform::setScale(int scale) {
  setPerspectiveValue("PerspectiveTransformScale", float(std::clamp(scale, 0, 100)) / 100.0f);
}
void QVCoreStackBundleTransform::resetScale() { setScale(0); }

// One signed number stands for both factors, and at most one of them differs from 1: 0.25 gives
// (1, 1.25) and -0.25 gives (1.25, 1).
_QVPointF QVCoreStackBundleTransform::aspectScale() const {
  const float a = perspectiveValue("PerspectiveTransformAspect");
  return a > 0 ? _QVPointF{1.0f, 1.0f + a} : _QVPointF{1.0f - a, 1.0f};
}
// A vertical stretch is stored as positive, a horizontal one as negative, and a tie goes to the
// vertical. Factors of 1 or less count as no stretch. So (1.2, 1.5) is stored as 0.5 and reads
// back as (1, 1.5).
void QVCoreStackBundleTransform::setAspectScale(float horizontal, float vertical) {
  // The larger stretch wins: the model holds one number.
  const float a = vertical > 1.0f && vertical - 1.0f >= horizontal - 1.0f ? vertical - 1.0f
                  : horizontal > 1.0f                                    ? 1.0f - horizontal
                                                                         : 0.0f;
  // The limit caps either stretch at double: a factor of 3 reads back as 2.
  setPerspectiveValue("PerspectiveTransformAspect", std::clamp(a, -1.0f, 1.0f));
}

_QVPointF QVCoreStackBundleTransform::shiftRiseAmount() const {
  return {perspectiveValue("PerspectiveTransformShift"), perspectiveValue("PerspectiveTransformRise")};
}
void QVCoreStackBundleTransform::setShiftRiseAmount(float shift, float rise) {
  setPerspectiveValue("PerspectiveTransformShift", std::clamp(shift, -1.0f, 1.0f));
  setPerspectiveValue("PerspectiveTransformRise", std::clamp(rise, -1.0f, 1.0f));
}

_QVPointF QVCoreStackBundleTransform::topLeft() const { return stateItem() ? stateItem()->paramQVPointF(kCorners[0]) : _QVPointF{-1, -1}; }
_QVPointF QVCoreStackBundleTransform::topRight() const { return stateItem() ? stateItem()->paramQVPointF(kCorners[1]) : _QVPointF{-1, -1}; }
_QVPointF QVCoreStackBundleTransform::bottomRight() const { return stateItem() ? stateItem()->paramQVPointF(kCorners[2]) : _QVPointF{-1, -1}; }
_QVPointF QVCoreStackBundleTransform::bottomLeft() const { return stateItem() ? stateItem()->paramQVPointF(kCorners[3]) : _QVPointF{-1, -1}; }

// One coordinate other than -1 in any corner is enough. Corners that were reset count as undefined
// only as long as the keys' default is (-1, -1).
bool QVCoreStackBundleTransform::isKeystoneDefined() const {
  if (!stateItem()) return false;
  for (CFStringRef key : kCorners) {
    const _QVPointF p = stateItem()->paramQVPointF(key);
    if (p.x != -1.0f || p.y != -1.0f) return true;
  }
  return false;
}

void QVCoreStackBundleTransform::resetKeystoneCorners() {
  if (stateItem())
    for (CFStringRef key : kCorners) stateItem()->resetKey(key);
}

void QVCoreStackBundleTransform::setKeystoneCorners(_QVPointF tl, _QVPointF tr, _QVPointF br, _QVPointF bl) {
  if (!stateItem()) return;
  // Same order as kCorners, clockwise from the top left, since the loop pairs them by index.
  const _QVPointF corners[4] = {tl, tr, br, bl};
  for (int i = 0; i < 4; ++i) stateItem()->setParamQVPointF(kCorners[i], corners[i]);
}
