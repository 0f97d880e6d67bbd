// The quick mask's overlay bundle: its colours in the overlay filter and its marks.
#include "QVCoreStackBundleQuickMaskOverlay.h"

#include <algorithm>

#include "QVCoreStackItem.h"
#include "model/QVCoreFilterDesc.h"

namespace {
// Keeps the overlay's two colours and opacity as parameters of the bundle's first stack item, and
// the grey marks in a shared buffer beside them. Colour setters and getters meet only through that
// item: without it a write is dropped and a read gives black or 0. The marks take their own path
// and never touch the item.
const CFStringRef kKeepColor = CFSTR("QuickMaskKeepColor");
const CFStringRef kDropColor = CFSTR("QuickMaskDropColor");
const CFStringRef kOpacity = CFSTR("QuickMaskOpacity");
}  // namespace

QVCoreStackBundleQuickMaskOverlay::QVCoreStackBundleQuickMaskOverlay(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(desc->id, desc) {}
QVCoreStackBundleQuickMaskOverlay::~QVCoreStackBundleQuickMaskOverlay() = default;

QVCoreStackBundle* QVCoreStackBundleQuickMaskOverlay::createCopy() const {
  return new QVCoreStackBundleQuickMaskOverlay(*this);
}

// Only the opacity is limited: 1.4 is stored as 1.0, while the colours go in as given.
void QVCoreStackBundleQuickMaskOverlay::setColors(_QVVec3F keep, _QVVec3F drop, float opacity) {
  QVCoreStackItem* filter = stackItemAtIndex(0);
  if (!filter) return;
  filter->setParamQVVec3F(kKeepColor, keep);
  filter->setParamQVVec3F(kDropColor, drop);
  filter->setParamFloat(kOpacity, std::clamp(opacity, 0.0f, 1.0f));
}

_QVVec3F QVCoreStackBundleQuickMaskOverlay::keepColor() const {
  const QVCoreStackItem* filter = stackItemAtIndex(0);
  return filter ? filter->paramQVVec3F(kKeepColor) : _QVVec3F{0, 0, 0};
}

_QVVec3F QVCoreStackBundleQuickMaskOverlay::dropColor() const {
  const QVCoreStackItem* filter = stackItemAtIndex(0);
  return filter ? filter->paramQVVec3F(kDropColor) : _QVVec3F{0, 0, 0};
}

float QVCoreStackBundleQuickMaskOverlay::opacity() const {
  const QVCoreStackItem* filter = stackItemAtIndex(0);
  return filter ? filter->paramFloat(kOpacity) : 0.0f;
}

// Null pixels or a side of zero or less clear the marks and count as success. False means only
// that the size was refused, and the former marks then stay.
bool QVCoreStackBundleQuickMaskOverlay::setQuickMaskPixels(const uint8_t* grey, int32_t width, int32_t height) {
  if (!grey || width <= 0 || height <= 0) {
    fMarks.reset();
    fWidth = fHeight = 0;
    return true;
  }
  // The size is checked before anything is allocated: at most the pixel limit of a photo.
  constexpr int64_t kMaxSamples = int64_t(1) << 30;
  // Widened before the multiplication, because 65536 x 65536 overflows 32 bits. 32768 x 32768 is
  // exactly the limit and still passes.
  if (int64_t(width) * int64_t(height) > kMaxSamples) return false;
  // Reads width * height bytes, so the rows must be packed without padding. A new buffer replaces
  // the old one, so whoever still shares the old one sees it unchanged.
  fMarks = std::make_shared<const std::vector<uint8_t>>(grey, grey + size_t(width) * size_t(height));
  fWidth = width;
  fHeight = height;
  return true;
}
