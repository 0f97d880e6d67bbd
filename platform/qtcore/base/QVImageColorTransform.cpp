// Qt pictures through QVColorProfileConvertProfile, in packed rows as the core's memory images
// take them.
#include "QVImageColorTransform.h"

#include <CoreFoundation/CFString.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "QVImage.h"

QVColorProfileRef QVImageColorTransform::createProfileNamed(const QString& name) {
  if (name.isEmpty()) return nullptr;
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
    if (!profile && CFStringCompare(text, standard.name, kCFCompareCaseInsensitive) == kCFCompareEqualTo)
      profile = QVColorProfileCreateStandard(standard.code);
  if (!profile) profile = QVColorProfileCreateDeviceNamed(text);
  // A standard profile by the name it is shown with ("Adobe RGB (1998)"), as settings keep it.
  const struct {
    CFStringRef name;
    QVColorProfileStandardProfile code;
  } shown[] = {{kQVColorProfileDisplayNameSRGB, kQVColorProfileStandardSRGB},
               {kQVColorProfileDisplayNameAdobeRGB1998, kQVColorProfileStandardAdobeRGB1998},
               {kQVColorProfileDisplayNameProPhoto, kQVColorProfileStandardProPhoto},
               {kQVColorProfileDisplayNameProPhoto22, kQVColorProfileStandardProPhoto22}};
  for (const auto& standard : shown)
    if (!profile && CFStringCompare(text, standard.name, kCFCompareCaseInsensitive) == kCFCompareEqualTo)
      profile = QVColorProfileCreateStandard(standard.code);
  CFRelease(text);
  if (profile && !QVColorProfileValid(profile)) {
    QVColorProfileRelease(profile);
    profile = nullptr;
  }
  return profile;
}

int QVImageColorTransform::convert(QVColorProfileRef source, QVColorProfileRef target, QImage* picture) {
  if (!target || !picture || picture->isNull() || picture->width() <= 0 || picture->height() <= 0) return 0;
  QVColorProfileRef from = source;
  if (from) {
    QVColorProfileRetain(from);
  } else {
    from = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  }
  const QImage in = picture->convertToFormat(QImage::Format_RGB888);
  const int w = in.width(), h = in.height();
  const size_t row = size_t(w) * 3;
  std::vector<uint8_t> pixelsIn(row * size_t(h)), pixelsOut(row * size_t(h));
  for (int y = 0; y < h; ++y) std::memcpy(pixelsIn.data() + row * size_t(y), in.constScanLine(y), row);
  QVImageRef src = nullptr, dst = nullptr;
  const _QVRect bounds{0, 0, w, h};
  int err = QVImageCreateMemory(bounds, 8, 3, kQVColorSpaceRGB, 0, pixelsIn.data(), &src);
  if (!err) err = QVImageCreateMemory(bounds, 8, 3, kQVColorSpaceRGB, 0, pixelsOut.data(), &dst);
  if (!err) err = QVColorProfileConvertProfile(from, target, src, dst, bounds, kQVColorProfileRenderIntentPerceptual);
  if (src) QVImageRelease(src);
  if (dst) QVImageRelease(dst);
  QVColorProfileRelease(from);
  if (err) return err;
  QImage out(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y) std::memcpy(out.scanLine(y), pixelsOut.data() + row * size_t(y), row);
  *picture = out;
  return 0;
}
