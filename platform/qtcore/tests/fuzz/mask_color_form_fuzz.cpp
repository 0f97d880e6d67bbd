// Fuzz target: arbitrary bytes as the stored form of a bundle mask's colour mask (a property list
// of at most 4 MB). A form taken has a kind its pixels agree with, pixels and strokes within the
// mask record's side, a selection ascending, once each, without 0 and within its limit; what it
// renders is a valid grid (none for white and empty); written again it reads back the same.
#include <CoreFoundation/CoreFoundation.h>

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstdlib>

#include "QVCoreStackMaskBundleColor.h"
#include "QVCoreStackMaskGroup.h"
#include "QVQtCF.h"

namespace {
bool WithinSide(const QImage& image) {
  return image.isNull() || (image.width() <= QVCoreStackMaskGroup::kMaxPixelsSide &&
                            image.height() <= QVCoreStackMaskGroup::kMaxPixelsSide &&
                            image.format() == QImage::Format_Grayscale8);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QVQtCF::Ref<CFPropertyListRef> list(QVQtCF::createPropertyList(bytes, 4 * 1024 * 1024));
  if (!list || CFGetTypeID(list.get()) != CFDictionaryGetTypeID()) return 0;
  QVCoreStackMaskBundleColor color;
  if (!QVCoreStackMaskBundleColor::fromDictionary(static_cast<CFDictionaryRef>(list.get()), color)) return 0;
  using Kind = QVCoreStackMaskBundleColor::Kind;
  if ((color.kind() == Kind::kPixels) == color.maskImage().isNull()) std::abort();
  if (!WithinSide(color.maskImage()) || !WithinSide(color.keepBrushMask()) || !WithinSide(color.dropBrushMask()))
    std::abort();
  const std::vector<uint16_t>& segments = color.aiQuickMaskSelection();
  if (int(segments.size()) > QVCoreStackMaskBundleColor::kMaxSegments) std::abort();
  for (size_t i = 0; i < segments.size(); ++i)
    if (segments[i] == 0 || (i > 0 && segments[i - 1] >= segments[i])) std::abort();
  const std::shared_ptr<const QVStackMaskPixels> render = color.renderPixels();
  const bool wholePhoto = color.kind() == Kind::kWhite || color.kind() == Kind::kEmpty;
  if (wholePhoto != !render || (render && !render->valid())) std::abort();
  if (render) (void)render->at(0.5, 0.5);
  QVQtCF::Ref<CFDictionaryRef> again(color.createDictionary());
  if (!again) std::abort();
  QVCoreStackMaskBundleColor read;
  if (!QVCoreStackMaskBundleColor::fromDictionary(again.get(), read) || !(read == color)) std::abort();
  return 0;
}
