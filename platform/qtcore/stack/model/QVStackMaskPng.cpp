// The stored form of a mask's grey pixels.
#include "QVStackMaskPng.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>

namespace QVStackMaskPng {

QByteArray encode(QImage grey, qsizetype maxBytes) {
  for (;;) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(6);
    if (!writer.write(grey)) return {};
    // A picture of at most 16 pixels on both sides is returned whatever its size in bytes, which
    // ends the loop. One longer side is enough to go on: 64 x 10 over the budget becomes 32 x 5,
    // and the floor of 1 keeps a thin strip from reaching a side of 0.
    if (png.size() <= maxBytes || (grey.width() <= 16 && grey.height() <= 16)) return png;
    grey = grey.scaled(std::max(1, grey.width() / 2), std::max(1, grey.height() / 2), Qt::IgnoreAspectRatio,
                       Qt::SmoothTransformation);
  }
}

QImage decode(CFTypeRef form, int maxSide, qsizetype maxBytes) {
  if (!form || CFGetTypeID(form) != CFDataGetTypeID()) return {};
  const auto* data = static_cast<CFDataRef>(form);
  if (CFDataGetLength(data) <= 0 || CFDataGetLength(data) > 2 * maxBytes) return {};
  // The bytes stay the CFData's, uncopied, so form must live until the read below is done.
  QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), qsizetype(CFDataGetLength(data)));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  const QSize size = reader.size();
  if (size.isEmpty() || size.width() > maxSide || size.height() > maxSide) return {};
  QImage image;
  if (!reader.read(&image) || image.size() != size) return {};
  return image.convertToFormat(QImage::Format_Grayscale8);
}

}  // namespace QVStackMaskPng
