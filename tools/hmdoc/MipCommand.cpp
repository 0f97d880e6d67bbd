// hmdoc mip: a mip level of a layer's image, or of one of its masks, through the layer's data
// source, written as a PAM file (8-bit, or 16-bit big-endian); or of every layer in turn.
#include <QFile>

#include <vector>

#include "Commands.h"
#include "HMLayer.h"
#include "HMMask.h"
#include "HmdocSupport.h"
#include "QVImage.h"
#include "QVImageDataSource.h"

namespace hmdoc {
namespace {

// The level's image, borrowed; 0 or the data source's code (1016 when the mask is missing).
int LevelImage(HMLayer* layer, int kind, int32_t level, QVImageRef& image) {
  // Cleared first, so the caller sees null when the mask or its data source is missing.
  image = nullptr;
  // A negative kind selects the layer's own image. Mip starts kind at -1 and changes it only for
  // --mask.
  if (kind < 0) return layer->GetImageForMipLevel(level, kQVDatasourceFlagNone, image);
  HMMask* mask = layer->GetMaskWithType(kind);
  if (!mask || !mask->getDataSource()) return 1016;
  return mask->getDataSource()->GetImageAtLevel(level, kQVDatasourceFlagNone, image);
}

// The image as one PAM file appended to out; 0 or a code.
int WritePam(QVImageRef image, QFile& out) {
  const _QVRect bounds = QVImageGetBounds(image);
  const int32_t planes = QVImageGetNumPlanes(image), depth = QVImageGetDepth(image);
  // Other depths are refused before the header goes out, so the row size and MAXVAL below need to
  // cover just one or two bytes a sample.
  if (depth != 8 && depth != 16) return 1025;
  const char* tuple = planes == 1 ? "GRAYSCALE" : planes == 2 ? "GRAYSCALE_ALPHA" : planes == 3 ? "RGB" : "RGB_ALPHA";
  const QByteArray header = QStringLiteral("P7\nWIDTH %1\nHEIGHT %2\nDEPTH %3\nMAXVAL %4\nTUPLTYPE %5\nENDHDR\n")
                                .arg(bounds.width)
                                .arg(bounds.height)
                                .arg(planes)
                                .arg(depth == 16 ? 65535 : 255)
                                .arg(QLatin1String(tuple))
                                .toLatin1();
  // The header is compared by its full length, because a short write would leave a file no reader
  // could parse.
  if (out.write(header) != header.size()) return 1009;
  // Rows are packed with no padding, as PAM needs: 100 pixels of 4 planes at 16 bits make 100 * 4
  // * 2 = 800 bytes. The 64-bit product keeps wide images from overflowing.
  const int64_t rowBytes = int64_t(bounds.width) * planes * (depth / 8);
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
  for (int32_t y = 0; y < bounds.height; ++y) {
    // Reads one row at a time into the same buffer. The image's bounds need not start at 0, so the
    // row is placed from bounds.x and bounds.y. PAM stores 16-bit samples high byte first, hence
    // the swap: 0x1234, held as 34 12, is written as 12 34.
    const int err = QVImageRead2(image, QVRectMake(bounds.x, bounds.y + y, bounds.width, 1), 0, -1, row.data(),
                                 rowBytes, depth == 16 ? kQVImageIOByteSwap : 0);
    if (err != 0) return err;
    if (out.write(reinterpret_cast<const char*>(row.data()), rowBytes) != rowBytes) return 1009;
  }
  return 0;
}

}  // namespace

// Checks all it can from the arguments before the costly load; only the layer index has to wait
// for the document.
int Mip(const QStringList& words) {
  const Arguments args(words, {QStringLiteral("--layer"), QStringLiteral("--level"), QStringLiteral("--mask"),
                               QStringLiteral("--out"), QStringLiteral("--cache-mb")});
  if (!args.problem().isEmpty()) return Fail(args.problem(), 1005);
  if (args.positional().size() != 1) return Fail(QStringLiteral("mip takes one file"), 1005);
  // -1 stands for "not given". For kind it goes on to LevelImage, where it means the layer's image
  // and not a mask.
  long long level = -1, index = -1, kind = -1;
  // The level has no default: number answers false when the option is absent, so that case gets
  // the same message as a bad value.
  if (!args.number(QStringLiteral("--level"), &level) || level < 0 || level >= QVImageDataSource::kLevelCount)
    return Fail(QStringLiteral("--level takes a level from 0 to %1").arg(QVImageDataSource::kLevelCount - 1), 1005);
  // With --all-layers the --layer option is not read at all, and index stays -1.
  const bool all = args.flag(QStringLiteral("--all-layers"));
  if (!all && !args.number(QStringLiteral("--layer"), &index))
    return Fail(QStringLiteral("mip needs --layer INDEX or --all-layers"), 1005);
  if (args.has(QStringLiteral("--mask")) &&
      (!args.number(QStringLiteral("--mask"), &kind) || kind < 0 || kind >= kHMMaskTypeCount))
    return Fail(QStringLiteral("--mask takes a kind: 0 brush, 1 bug, 2 hidden"), 1005);
  if (!args.has(QStringLiteral("--out"))) return Fail(QStringLiteral("mip needs --out OUT.pam"), 1005);
  if (!ApplyCacheBudget(args)) return 1;

  QVRef<HMDoc> doc;
  if (LoadDocument(args.positional().first(), doc) != 0) return 1;
  // Compared as a long long before the cast to int below, so a huge index is refused and cannot
  // wrap to a valid one.
  if (!all && (index < 0 || index >= doc->layerCount()))
    return Fail(QStringLiteral("no layer at index %1 (the document has %2)").arg(index).arg(doc->layerCount()), 1005);

  // Every level is made before the file is opened: a failure leaves no file.
  std::vector<QVImageRef> images;
  // Both ends are included: three layers with --all-layers give 0 to 2, and --layer 1 gives 1 to
  // 1.
  const int first = all ? 0 : static_cast<int>(index), last = all ? doc->layerCount() - 1 : static_cast<int>(index);
  for (int i = first; i <= last; ++i) {
    QVImageRef image = nullptr;
    const int err = LevelImage(doc->GetLayer(i), static_cast<int>(kind), static_cast<int32_t>(level), image);
    // Success without an image counts as a failure too, reported as 1016, so images holds no null
    // for WritePam.
    if (err != 0 || !image)
      return Fail(QStringLiteral("cannot make level %1 of layer %2").arg(level).arg(i), err != 0 ? err : 1016);
    // The images are borrowed and are not released here; doc has to stay alive until the last one
    // is written.
    images.push_back(image);
  }
  QFile out(args.value(QStringLiteral("--out")));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return Fail(QStringLiteral("cannot write %1").arg(out.fileName()), 1009);
  // The images follow one another in the same file, each with its own header, in layer order.
  for (QVImageRef image : images) {
    const int err = WritePam(image, out);
    if (err != 0) {
      out.close();
      // A partly written file is removed, but /dev/null is spared, since removing it would delete
      // the device entry itself.
      if (out.fileName() != QStringLiteral("/dev/null")) out.remove();
      return Fail(QStringLiteral("cannot write %1").arg(out.fileName()), err);
    }
  }
  // QFile buffers its writes, so a full disk may show only at the flush; without this test the
  // command could report success for a cut-off file.
  return out.flush() ? 0 : Fail(QStringLiteral("cannot write %1").arg(out.fileName()), 1009);
}

}  // namespace hmdoc
