// Converting a preview to a display profile with QVColorProfileConvertProfile.
#include "QVPreviewDisplayTransform.h"

#include <CoreFoundation/CFString.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "QVColorProfile.h"
#include "QVImage.h"

namespace {

// The standard profiles by their file names, else the profile registered or installed under
// the name; null when there is none.
QVColorProfileRef PreviewDisplayProfile(const QString& name) {
  const QByteArray utf8 = name.toUtf8();
  CFStringRef text = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(utf8.constData()),
                                             CFIndex(utf8.size()), kCFStringEncodingUTF8, false);
  if (!text) return nullptr;
  QVColorProfileRef profile = nullptr;
  const struct {
    CFStringRef name;
    QVColorProfileStandardProfile code;
  } standards[] = {{kQVColorProfileNameSRGB, kQVColorProfileStandardSRGB},
                   {kQVColorProfileNameAdobeRGB1998, kQVColorProfileStandardAdobeRGB1998},
                   {kQVColorProfileNameProPhoto, kQVColorProfileStandardProPhoto},
                   {kQVColorProfileNameProPhoto22, kQVColorProfileStandardProPhoto22}};
  for (const auto& standard : standards)
    if (CFStringCompare(text, standard.name, kCFCompareCaseInsensitive) == kCFCompareEqualTo)
      profile = QVColorProfileCreateStandard(standard.code);
  if (!profile) profile = QVColorProfileCreateDeviceNamed(text);
  CFRelease(text);
  if (profile && !QVColorProfileValid(profile)) {
    QVColorProfileRelease(profile);
    profile = nullptr;
  }
  return profile;
}

}  // namespace

int QVPreviewDisplayTransform::apply(const QString& profileName, QImage* picture) {
  if (profileName.isEmpty() || !picture || picture->isNull()) return 0;
  QVColorProfileRef target = PreviewDisplayProfile(profileName);
  if (!target) return 1016;
  QVColorProfileRef source = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  const QImage in = picture->convertToFormat(QImage::Format_RGB888);
  const int w = in.width(), h = in.height();
  const size_t row = size_t(w) * 3;
  // Packed rows, as the core's memory images take them.
  std::vector<uint8_t> from(row * size_t(h)), to(row * size_t(h));
  for (int y = 0; y < h; ++y) std::memcpy(from.data() + row * size_t(y), in.constScanLine(y), row);
  QVImageRef src = nullptr, dst = nullptr;
  const _QVRect bounds{0, 0, w, h};
  int err = QVImageCreateMemory(bounds, 8, 3, kQVColorSpaceRGB, 0, from.data(), &src);
  if (!err) err = QVImageCreateMemory(bounds, 8, 3, kQVColorSpaceRGB, 0, to.data(), &dst);
  if (!err) err = QVColorProfileConvertProfile(source, target, src, dst, bounds, kQVColorProfileRenderIntentPerceptual);
  if (src) QVImageRelease(src);
  if (dst) QVImageRelease(dst);
  QVColorProfileRelease(source);
  QVColorProfileRelease(target);
  if (err) return err;
  QImage out(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y) std::memcpy(out.scanLine(y), to.data() + row * size_t(y), row);
  *picture = out;
  return 0;
}
