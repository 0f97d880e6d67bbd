// qvstack compare: whether two pictures agree within a number of steps of their depth.
#include <QJsonObject>
#include <cmath>
#include <cstring>
#include <vector>

#include "StackToolCommands.h"
#include "StackToolIO.h"

namespace qvstack {

namespace {
// Rows of an image as doubles in steps of its own depth (floats in steps of 1/65535).
std::vector<double> Samples(QVImageRef image, int32_t& channels) {
  const _QVRect b = QVImageGetBounds(image);
  channels = QVImageGetNumPlanes(image);
  const int32_t bytes = QVImageGetPlaneBytes(image);
  // Each factor is widened first, so the product is not computed in 32 bits for a large picture.
  std::vector<uint8_t> raw(size_t(b.width) * size_t(b.height) * size_t(channels) * size_t(bytes));
  // A failed read gives an empty list, which the caller has to tell apart from a match. Rows are
  // packed without padding, so the samples can be walked as one run.
  if (QVImageRead(image, b, 0, -1, raw.data(), int64_t(b.width) * channels * bytes) != 0) return {};
  std::vector<double> out(raw.size() / size_t(bytes));
  for (size_t i = 0; i < out.size(); ++i) {
    if (bytes == 1) {
      out[i] = raw[i];
    } else if (bytes == 2) {
      uint16_t v;
      // Copied bytewise because the buffer is one of bytes and may not be read through a pointer
      // of another type.
      std::memcpy(&v, &raw[i * 2], 2);
      out[i] = v;
    } else {
      float v;
      std::memcpy(&v, &raw[i * 4], 4);
      // A float of 0.5 becomes 32767.5, so the limit given for float pictures counts in 16-bit
      // steps.
      out[i] = double(v) * 65535.0;
    }
  }
  return out;
}
}  // namespace

int CompareCommand(const QStringList& list) {
  QStringList files;
  double limit = 0;
  bool ok = true;
  for (int i = 0; i < list.size(); ++i) {
    if (list[i] == QLatin1String("--max-lsb") && i + 1 < list.size())
      limit = list[++i].toDouble(&ok);
    else if (list[i].startsWith(QLatin1String("--")))
      ok = false;
    else
      files.append(list[i]);
  }
  // Written as a negation so that a limit of nan is refused along with a negative one.
  if (!ok || files.size() != 2 || !(limit >= 0)) return Fail(QStringLiteral("compare A B --max-lsb N"), 2);
  QVImageRef a = nullptr, b = nullptr;
  if (int err = ReadPixels(files[0], a)) return Fail(QStringLiteral("cannot read ") + files[0], err);
  if (int err = ReadPixels(files[1], b)) {
    QVImageRelease(a);
    return Fail(QStringLiteral("cannot read ") + files[1], err);
  }
  const _QVRect ba = QVImageGetBounds(a), bb = QVImageGetBounds(b);
  int32_t ca = 0, cb = 0;
  const bool sameShape = ba.width == bb.width && ba.height == bb.height && QVImageGetDepth(a) == QVImageGetDepth(b);
  const std::vector<double> sa = sameShape ? Samples(a, ca) : std::vector<double>{};
  const std::vector<double> sb = sameShape ? Samples(b, cb) : std::vector<double>{};
  QVImageRelease(a);
  QVImageRelease(b);
  // The test for empty matters: two failed reads would have equal sizes and no differing sample,
  // and would otherwise pass as a match.
  if (!sameShape || ca != cb || sa.size() != sb.size() || sa.empty()) {
    Print(QJsonObject{{"result", "differ"}, {"reason", "size, depth or channels"}});
    return 1;
  }
  // Of four channels the fourth is left out of the comparison; pictures of one or two are compared
  // in full.
  const int32_t colours = std::min(ca, 3);
  double worst = 0;
  size_t where = 0;
  for (size_t i = 0; i < sa.size(); ++i) {
    if (int32_t(i % size_t(ca)) >= colours) continue;
    const double d = std::fabs(sa[i] - sb[i]);
    // A strict comparison, so among equal differences the first in reading order is the one
    // reported.
    if (d > worst) worst = d, where = i;
  }
  if (worst <= limit) {
    Print(QJsonObject{{"result", "ok"}, {"max_lsb", worst}});
    return 0;
  }
  // Turns the flat index back into a position. With 4 channels and a width of 100, index 826 is
  // pixel 206, channel 2, so x is 6 and y is 2.
  const int64_t pixel = int64_t(where / size_t(ca));
  Print(QJsonObject{{"result", "differ"},
                    {"x", double(pixel % ba.width)},
                    {"y", double(pixel / ba.width)},
                    {"channel", int(where % size_t(ca))},
                    {"a", sa[where]},
                    {"b", sb[where]},
                    {"max_lsb", worst}});
  return 1;
}

}  // namespace qvstack
