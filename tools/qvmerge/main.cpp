// qvmerge: the merges the program runs, without a window (test and benchmark tooling).
//
//   qvmerge hdr PHOTO... [--deghost 0-4] [--no-align] [--key PHOTO] [--base PHOTO]
//                        [--linear-out OUT.tif] [--json]
//       Merges the brackets at full size as the HDR merge does: prints the brackets in exposure
//       order with their exposure values (relative to the base), the key frame, the merge
//       exposure, the share of pixels deghosting changed and each stage's milliseconds (one JSON
//       line with --json). --linear-out writes the merged radiance at the base bracket's scale
//       (1.0 its white) as an uncompressed TIFF of three 32-bit floats a pixel.
// Exit 0; 1 when the catalogue does not start, a photo is not one or the merge failed; 2 for a
// usage error.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BRHDRItem.h"
#include "BRHDRItems.h"
#include "HMHostConfig.h"
#include "QVExploreService.h"
#include "QVQtPath.h"
#include "ZelkHomeCatalogue.h"

namespace {

// The stream also picks the exit code: stdout, used for --help, gives 0 and any other stream gives
// 2, so callers can return the result directly.
int QvMergeUsage(FILE* to) {
  std::fputs(
      "usage: qvmerge hdr PHOTO... [--deghost 0-4] [--no-align] [--key PHOTO] [--base PHOTO] "
      "[--linear-out OUT.tif] [--json]\n",
      to);
  return to == stdout ? 0 : 2;
}

// Low byte first whatever the host's byte order: 0x0102 is appended as 02 01.
void PutShort(QByteArray& out, uint16_t v) { out.append(char(v & 0xff)).append(char(v >> 8)); }
void PutLong(QByteArray& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xff));
}

// An uncompressed little-endian TIFF of width x height pixels of three 32-bit floats.
bool WriteFloatTiff(const QString& path, const std::vector<float>& rgb, int32_t width, int32_t height) {
  const uint64_t dataBytes = uint64_t(width) * uint64_t(height) * 12;
  // The limit lies below 2^32, so the byte count and the offsets still fit TIFF's 32-bit fields
  // with the header added. A buffer that does not hold exactly three floats a pixel is refused
  // before the file is opened, so an existing file is left as it was.
  if (width < 1 || height < 1 || rgb.size() != uint64_t(width) * height * 3 || dataBytes > 0xF0000000ull) return false;
  // Has to equal the number of entry() calls below, since the offsets of everything after the
  // directory derive from it.
  constexpr uint32_t kEntries = 11;
  const uint32_t ifd = 8;
  // 8 + 2 + 11 * 12 + 4 = 146: the entry count takes two bytes, each entry twelve and the closing
  // next-directory offset four. The pixels then start at 146 + 12 = 158.
  const uint32_t extra = ifd + 2 + kEntries * 12 + 4;  // two arrays of three shorts
  const uint32_t data = extra + 12;
  QByteArray head("II*\0", 4);
  PutLong(head, ifd);
  PutShort(head, kEntries);
  // Type 3 is a 16-bit short and type 4 a 32-bit long. A single short can go through PutLong
  // because little-endian order puts it in the first two bytes of the value field. Three shorts do
  // not fit there, so those entries hold an offset instead. TIFF wants the tags in ascending
  // order.
  const auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    PutShort(head, tag);
    PutShort(head, type);
    PutLong(head, count);
    PutLong(head, value);
  };
  entry(256, 4, 1, uint32_t(width));
  entry(257, 4, 1, uint32_t(height));
  entry(258, 3, 3, extra);  // 32 bits a sample
  entry(259, 3, 1, 1);      // no compression
  entry(262, 3, 1, 2);      // RGB
  entry(273, 4, 1, data);
  entry(277, 3, 1, 3);
  // One strip holds all the rows, so a single offset and a single byte count describe the pixels.
  entry(278, 4, 1, uint32_t(height));
  entry(279, 4, 1, uint32_t(dataBytes));
  entry(284, 3, 1, 1);       // interleaved
  entry(339, 3, 3, extra + 6);  // floating point samples
  // No further directory follows. The two arrays come next, in the order their offsets promise:
  // sample sizes at 146, sample formats at 152.
  PutLong(head, 0);
  for (int i = 0; i < 3; ++i) PutShort(head, 32);
  for (int i = 0; i < 3; ++i) PutShort(head, 3);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  if (file.write(head) != head.size()) return false;
  // The floats go out as they lie in memory, so they match the header's "II" mark on a
  // little-endian host.
  const auto* bytes = reinterpret_cast<const char*>(rgb.data());
  // flush() brings out a failure that QFile's buffering would otherwise hide until the file
  // closes.
  return file.write(bytes, qint64(dataBytes)) == qint64(dataBytes) && file.flush();
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0) return QvMergeUsage(stdout);
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty() || args.takeFirst() != QStringLiteral("hdr")) return QvMergeUsage(stderr);
  QStringList photos;
  QString keyPhoto, basePhoto, linearOut;
  int deghost = BRHDRItems::kDeghostMedium;
  bool align = true, json = false;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // An option that lacks its value matches none of the value branches and ends in the "--"
    // branch as a usage error.
    const bool hasValue = i + 1 < args.size();
    if (a == "--deghost" && hasValue) {
      bool ok = false;
      deghost = args[++i].toInt(&ok);
      if (!ok || deghost < 0 || deghost > 4) return QvMergeUsage(stderr);
    } else if (a == "--no-align") {
      align = false;
    } else if (a == "--key" && hasValue) {
      // Made absolute like the photos, because findPhoto compares path strings exactly.
      keyPhoto = QFileInfo(args[++i]).absoluteFilePath();
    } else if (a == "--base" && hasValue) {
      basePhoto = QFileInfo(args[++i]).absoluteFilePath();
    } else if (a == "--linear-out" && hasValue) {
      linearOut = args[++i];
    } else if (a == "--json") {
      json = true;
    } else if (a.startsWith("--")) {
      return QvMergeUsage(stderr);
    } else {
      photos << QFileInfo(a).absoluteFilePath();
    }
  }
  if (photos.size() < 2) return QvMergeUsage(stderr);
  if (HMHostConfig::sharedInstance()->initialize() != 0 || !zelktools::OpenHomeCatalogue()) {
    std::fputs("qvmerge: the catalogue does not start\n", stderr);
    return 1;
  }
  QVExploreService::sRunning = true;
  QList<QVExploreKey> keys;
  for (const QString& photo : photos) {
    QVExploreKey key;
    if (zelktools::CataloguePhoto(QVQtPath(photo), &key) != 0) {
      std::fprintf(stderr, "qvmerge: %s is not a photo\n", qPrintable(photo));
      return 1;
    }
    keys << key;
  }
  QElapsedTimer clock;
  // Each restart() returns the time since the previous one, so the stages do not overlap.
  // Cataloguing the photos is not counted.
  clock.start();
  QVRef<BRHDRItems> set(new BRHDRItems);
  int rc = set->loadFromKeys(keys, QVExploreService::sharedInstance());
  const qint64 loadMs = clock.restart();
  const auto findPhoto = [&](const QString& path) -> BRHDRItem* {
    for (int i = 0; i < set->count(); ++i)
      if (set->itemAt(i)->path().path() == path) return set->itemAt(i);
    return nullptr;
  };
  // The argument check counted paths; this one counts the items the set really holds. From here a
  // non-zero rc skips the remaining work, but the report is still printed.
  if (rc == 0 && set->count() < 2) rc = 1005;
  if (rc == 0 && !keyPhoto.isEmpty()) {
    BRHDRItem* key = findPhoto(keyPhoto);
    if (!key) return QvMergeUsage(stderr);
    set->setKeyFrameKey(key->key());
  }
  if (rc == 0 && !basePhoto.isEmpty()) {
    BRHDRItem* base = findPhoto(basePhoto);
    if (!base) return QvMergeUsage(stderr);
    QVExploreKey baseKey = base->key();
    set->selectBaseExposure(baseKey, true);
  }
  set->setDeghostingLevel(deghost);
  set->setAlign(align);
  if (rc == 0) rc = set->merge(nullptr, true);
  const qint64 mergeMs = clock.restart();

  // Either may be null. Without a base the brackets show their own exposure values instead of
  // relative ones.
  BRHDRItem* base = set->baseExposureItem();
  BRHDRItem* keyFrame = set->keyFrameItem();
  const float baseEV = base ? base->exposureValue() : 0.f;
  const float mergeExposure = keyFrame ? keyFrame->mergeExposure() : 0.f;
  qint64 writeMs = 0;
  if (rc == 0 && !linearOut.isEmpty()) {
    const std::vector<uint16_t>& stored = set->mergedRawPixels();
    std::vector<float> radiance(stored.size());
    // Stored values are 16-bit fractions of the merge exposure's range. With a merge exposure of
    // 2, 65535 becomes 4.0 and 16384 about 1.0.
    const float scale = std::exp2(mergeExposure) / 65535.f;
    for (size_t i = 0; i < stored.size(); ++i) radiance[i] = stored[i] * scale;
    if (!WriteFloatTiff(linearOut, radiance, set->mergedWidth(), set->mergedHeight())) rc = 1005;
    // Covers the conversion to floats as well as the file; stays 0 without --linear-out.
    writeMs = clock.restart();
  }
  QJsonArray brackets;
  for (int i = 0; i < set->count(); ++i) {
    const BRHDRItem* item = set->itemAt(i);
    brackets.append(QJsonObject{{"file", item->path().filename()},
                                {"ev", double(item->exposureValue() - baseEV)},
                                {"enabled", item->enabled()},
                                {"base", item->baseExposure() && item == base}});
  }
  QJsonObject out{{"brackets", brackets},
                  {"keyFrame", keyFrame ? keyFrame->path().filename() : QString()},
                  {"mergeExposure", double(mergeExposure)},
                  {"ghostShare", set->ghostShare()},
                  {"width", set->mergedWidth()},
                  {"height", set->mergedHeight()},
                  {"ms", QJsonObject{{"load", double(loadMs)}, {"merge", double(mergeMs)}, {"write", double(writeMs)}}},
                  {"result", rc}};
  if (json) {
    std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
  } else {
    // Reads back from the JSON values, so both output forms agree.
    for (const QJsonValue& b : brackets)
      std::printf("%s\t%+.2f EV%s\n", qPrintable(b["file"].toString()), b["ev"].toDouble(),
                  b["base"].toBool() ? "\tbase" : "");
    std::printf("key frame %s, merge exposure %.0f, ghosts %.2f %%, %lld ms merge, result %d\n",
                qPrintable(out["keyFrame"].toString()), double(mergeExposure), set->ghostShare() * 100,
                static_cast<long long>(mergeMs), rc);
  }
  QVExploreService::shutdown();
  // Every failure code becomes 1; the code itself is printed as the result.
  return rc == 0 ? 0 : 1;
}
