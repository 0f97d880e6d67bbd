// hmdoc new: a document built in code (layers of flat colours with their opacity and
// visibility, a horizontal grey ramp as layer mask, a centred disc as bug mask), saved as the
// output's extension says.
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Commands.h"
#include "HMDoc.h"
#include "HMLayer.h"
#include "HMSaveInfo.h"
#include "HmdocSupport.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVQtCF.h"

namespace hmdoc {

namespace {

// A one-plane image of the size: a left-to-right ramp, or a centred disc (full inside).
QVImageRef NewMaskImage(int32_t width, int32_t height, int32_t depth, bool disc) {
  // The caller owns the image and must release it; null means it could not be made.
  QVImageRef image = nullptr;
  if (QVImageCreateWithParams2(QVRectMake(0, 0, width, height), depth, 1, kQVColorSpaceGray, 0,
                               kQVImageDataSourceTiled, &image) != 0)
    return nullptr;
  const uint32_t top = depth == 16 ? 65535 : 255;
  // A third of the shorter side, so the disc fits whatever the shape: 300 by 150 gives a radius of
  // 50.
  const double radius = std::min(width, height) / 3.0;
  std::vector<uint8_t> row(size_t(width) * (depth / 8));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint32_t v = 0;
      // The disc is tested at pixel centres, hence the 0.5, which keeps it symmetrical for odd and
      // even sizes. The ramp divides by width - 1 so that the last column reaches full: five
      // columns at 8 bits give 0, 64, 128, 191, 255. A single column is set to full, which avoids
      // dividing by zero.
      if (disc)
        v = std::hypot(x + 0.5 - width / 2.0, y + 0.5 - height / 2.0) <= radius ? top : 0;
      else
        v = width > 1 ? uint32_t(std::lround(double(x) * top / (width - 1))) : top;
      if (depth == 16) {
        const uint16_t s = uint16_t(v);
        // Copied as bytes because the row is a byte buffer; the sample keeps the machine's own
        // byte order.
        std::memcpy(row.data() + size_t(x) * 2, &s, 2);
      } else {
        row[size_t(x)] = uint8_t(v);
      }
    }
    QVImageWrite(image, QVRectMake(0, y, width, 1), 0, -1, row.data(), 0);
  }
  return image;
}

}  // namespace

int New(const QStringList& words) {
  // Every --layer is a value of its own: collect them before the shared parser.
  QStringList rest;
  QStringList layers;
  for (qsizetype i = 0; i < words.size(); ++i) {
    // The shared parser keeps one value per option, so repeated layers would be lost there. A
    // --layer with nothing after it goes to rest, where it counts as a plain flag.
    if (words.at(i) == QLatin1String("--layer") && i + 1 < words.size())
      layers << words.at(++i);
    else
      rest << words.at(i);
  }
  const Arguments args(rest, {QStringLiteral("--size"), QStringLiteral("--depth")});
  if (!args.problem().isEmpty()) return Fail(args.problem(), 1005);
  if (args.positional().size() != 1) return Fail(QStringLiteral("new takes one output file"), 1005);
  // "640x480" splits into two parts. A missing --size or any other shape leaves both sides 0, as
  // does text that is not a number, and the range check below refuses them all.
  const QStringList size = args.value(QStringLiteral("--size")).split(QLatin1Char('x'));
  const int32_t width = size.size() == 2 ? size[0].toInt() : 0;
  const int32_t height = size.size() == 2 ? size[1].toInt() : 0;
  long long depth = 8;
  // An unreadable depth becomes 0 so that the check below refuses it; an absent one stays 8.
  if (args.has(QStringLiteral("--depth")) && !args.number(QStringLiteral("--depth"), &depth)) depth = 0;
  if (width < 1 || height < 1 || width > 30000 || height > 30000 || (depth != 8 && depth != 16))
    return Fail(QStringLiteral("--size WxH (1 to 30000) and --depth 8 or 16"), 1005);
  if (layers.isEmpty()) return Fail(QStringLiteral("new takes at least one --layer"), 1005);

  // From here to the release after the load, each early return has to release core.
  QVDocRef core = QVDocCreateWithParams(QVRectMake(0, 0, width, height), kQVColorSpaceRGB, int32_t(depth), 4, 0, 72.0,
                                        72.0);
  if (!core) return Fail(QStringLiteral("cannot make the document"), 1003);
  std::vector<int> bugLayers;
  for (int index = 0; index < layers.size(); ++index) {
    // "Sky:128:1:mask=ramp" gives a name, an opacity, a visibility and one extra. A name cannot
    // contain a colon, since it would shift the parts after it.
    const QStringList parts = layers.at(index).split(QLatin1Char(':'));
    if (parts.size() < 3) {
      QVDocRelease(core);
      return Fail(QStringLiteral("--layer NAME:OPACITY:VISIBLE[:mask=ramp][:bugmask=disc]"), 1005);
    }
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(parts[0]));
    QVLayerRef layer =
        QVLayerCreateWithParams(name.get(), kQVColorSpaceRGB, int32_t(depth), QVRectMake(0, 0, width, height), 1, 0);
    if (!QVLayerGetImage(layer)) QVLayerCreateImage(layer);
    QVImageRef image = QVLayerGetImage(layer);
    // A flat colour of its own per layer, opaque.
    const float colour[4] = {float((index * 97) % 256) / 255.0f, float((64 + index * 53) % 256) / 255.0f,
                             float((200 + index * 31) % 256) / 255.0f, 1.0f};
    // The modulo wraps each component at 256, so the colours stay from 0 to 1: layer 1 gets 97,
    // 117 and 231 over 255, and layer 2 gets 194, 170 and 6, the last having wrapped from 262.
    std::vector<float> values(colour, colour + 4);
    if (image) QVImageFillColor(image, values.data(), QVImageGetLoPlane(image), -1);
    // Out-of-range opacities are pulled to the nearest end: 300 becomes 255 and -5 becomes 0. Text
    // that is not a number reads as 0.
    QVLayerSetOpacity(layer, std::clamp(parts[1].toInt(), 0, 255));
    QVLayerSetVisible(layer, parts[2].toInt() != 0 ? 1 : 0);
    // The extras may come in any order, and unknown ones are passed over. The ramp goes on the
    // core layer at once, but the bug mask is made through HMDoc, which does not exist yet, so
    // just the layer's index is noted.
    for (int p = 3; p < parts.size(); ++p) {
      if (parts[p] == QLatin1String("mask=ramp")) {
        QVImageRef ramp = NewMaskImage(width, height, int32_t(depth), false);
        if (ramp) {
          QVLayerCreateLayerMask2(layer, ramp);
          QVImageRelease(ramp);
        }
      } else if (parts[p] == QLatin1String("bugmask=disc")) {
        bugLayers.push_back(index);
      }
    }
    QVDocAddLayer(core, layer, index, 0);
    QVLayerRelease(layer);
  }
  QVRef<HMDoc> doc(new HMDoc());
  int err = doc->loadNativeDoc(core, kHMDocLoadNew, -1, kKTZPreviewerNone, false);
  QVDocRelease(core);
  if (err != 0) return Fail(QStringLiteral("cannot load the document"), err);
  // The noted indexes are positions in the --layer list, so this relies on the loaded document
  // keeping the order in which the layers were added.
  for (int index : bugLayers) {
    // The disc is 8-bit even in a 16-bit document, unlike the ramp, which follows --depth.
    QVImageRef disc = NewMaskImage(width, height, 8, true);
    int maskID = 0;
    // The first call makes the (full) bug mask, the second gives it the disc.
    err = doc->makeMask(doc->layerIDAtIndex(index), kHMMaskTypeBug, disc, maskID, 0);
    if (err == 0) err = doc->makeMask(doc->layerIDAtIndex(index), kHMMaskTypeBug, disc, maskID, 0);
    // Released before err is looked at, so the failure return does not leak it.
    if (disc) QVImageRelease(disc);
    if (err != 0) return Fail(QStringLiteral("cannot make the bug mask"), err);
  }
  // Made absolute, so a relative output name is taken from the working directory.
  QVQtPath path(QFileInfo(args.positional().first()).absoluteFilePath());
  HMSaveInfo info;
  info.composite = true;
  err = doc->save(path, info, nullptr);
  if (err != 0) return Fail(QStringLiteral("cannot save %1").arg(path.path()), err);
  return 0;
}

}  // namespace hmdoc
