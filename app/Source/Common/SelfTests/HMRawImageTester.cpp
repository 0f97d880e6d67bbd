// The command-line raw self-test: three reads a file, histograms compared, one JSON report.
#include "HMRawImageTester.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <QCollator>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>

#include <CoreFoundation/CFBase.h>
#include "HMSelfTestRender.h"
#include "HMSelfTestReportFile.h"
#include "HMUtils.h"
#include "QVFileMgr.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVMetaData.h"
#include "QVProcess.h"
#include "QVQtCF.h"

namespace {

using RawTestHistogram = std::array<double, 256>;

// The 256-bin histograms of a picture's first three channels (a grey picture's one channel for
// all three), read row by row from every n-th pixel so that at most kHistogramSide a side count.
bool RawTestHistograms(QVImageRef image, std::array<RawTestHistogram, 3>& out) {
  // Cleared before any check. A read that fails midway leaves partial counts, so the bins mean
  // something only when the result is true.
  for (auto& h : out) h.fill(0.0);
  const _QVRect bounds = QVImageGetBounds(image);
  const int32_t depth = QVImageGetDepth(image);
  const int32_t planes = QVImageGetNumPlanes(image);
  if (bounds.width <= 0 || bounds.height <= 0 || planes <= 0 || (depth != 8 && depth != 16 && depth != 32))
    return false;
  // A picture with two planes is treated as grey: only its first channel is read.
  const int32_t channels = planes >= 3 ? 3 : 1;
  const int32_t lo = QVImageGetLoPlane(image);
  const int32_t bytes = depth / 8;
  const int32_t longest = std::max(bounds.width, bounds.height);
  // Division rounding up, so the step is at least 1. If the limit were 1000, a longest side of
  // 2500 would give step 3 and 834 samples. Both directions use the same step.
  const int32_t step = (longest + HMRawImageTester::kHistogramSide - 1) / HMRawImageTester::kHistogramSide;
  std::vector<uint8_t> row(size_t(bounds.width) * size_t(channels) * size_t(bytes));
  for (int32_t y = 0; y < bounds.height; y += step) {
    const _QVRect line{bounds.x, bounds.y + y, bounds.width, 1};
    if (QVImageRead(image, line, lo, lo + channels - 1, row.data(), int64_t(row.size())) != 0) return false;
    for (int32_t x = 0; x < bounds.width; x += step) {
      for (int32_t c = 0; c < channels; ++c) {
        // Channels lie interleaved in the row buffer: pixel 10, channel 2 of three 16-bit channels
        // starts at byte (30 + 2) * 2 = 64.
        const size_t at = (size_t(x) * size_t(channels) + size_t(c)) * size_t(bytes);
        int bin = 0;
        if (depth == 8) {
          bin = row[at];
        } else if (depth == 16) {
          uint16_t v = 0;
          std::memcpy(&v, &row[at], sizeof v);
          // The high byte is the bin: 32768 falls into 128 and 65535 into 255.
          bin = v >> 8;
        } else {
          float v = 0.0f;
          std::memcpy(&v, &row[at], sizeof v);
          // Infinities and NaN go to bin 0, since rounding them to an integer has no defined
          // result. Other values are clamped to 0..1 first, which keeps the bin inside 0..255: 0.5
          // gives 128.
          bin = std::isfinite(v) ? int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)) : 0;
        }
        out[size_t(c)][size_t(bin)] += 1.0;
      }
    }
  }
  // A grey picture can thus be compared channel by channel with a colour one.
  if (channels == 1) out[1] = out[2] = out[0];
  return true;
}

// The correlation of two histograms (1 for the same distribution; 1 too when both are flat, as
// their shapes cannot differ).
double RawTestCorrelation(const RawTestHistogram& a, const RawTestHistogram& b) {
  // Pearson's correlation over the 256 bins. Scaling all counts of one histogram leaves it
  // unchanged, so a small preview and a full picture can be compared without evening out their
  // sample counts.
  double meanA = 0.0, meanB = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    meanA += a[i];
    meanB += b[i];
  }
  meanA /= double(a.size());
  meanB /= double(b.size());
  double cross = 0.0, varA = 0.0, varB = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    cross += (a[i] - meanA) * (b[i] - meanB);
    varA += (a[i] - meanA) * (a[i] - meanA);
    varB += (b[i] - meanB) * (b[i] - meanB);
  }
  const double scale = std::sqrt(varA * varB);
  return scale > 0.0 ? cross / scale : 1.0;
}

// A document's best picture: its best preview, else (a whole decode) its composite.
QVImageRef RawTestPicture(QVDocRef doc) {
  // The picture is borrowed from the document, as compareHistograms() never releases it; the
  // document must outlive its use.
  if (!doc) return nullptr;
  if (QVImageRef preview = QVDocGetBestPreview(doc)) return preview;
  return QVDocGetCompositeImage(doc);
}

// Takes over the caller's reference and releases it, so it fits only strings from functions that
// return a copy.
QString RawTestCopyString(CFStringRef text) {
  if (!text) return {};
  QString value = QVQtCF::toQString(text);
  CFRelease(text);
  return value;
}

}  // namespace

// Given a single file, the tester takes the folder that holds it, and the whole folder is then
// tested. The report's time stamp is that of construction, not of the run.
HMRawImageTester::HMRawImageTester(const QString& folder, bool isFolder)
    : fFolder(isFolder ? QDir::cleanPath(folder) : QFileInfo(folder).absolutePath()),
      fReportStem(QStringLiteral("RAW_TEST_%1")
                      .arg(QDateTime::currentDateTime().toString(QStringLiteral("MM-dd-yyyy_hhmmss")))) {}

// An empty make or model is left out of the entry rather than written as an empty string.
void HMRawImageTester::addMetadataToReport(QVDocRef doc, QJsonObject& entry) {
  QVMetaDataRef meta = doc ? QVDocGetMetaData(doc) : nullptr;
  if (!meta) return;
  const QString make = RawTestCopyString(QVMetaDataGetMakeCopy(meta));
  const QString model = RawTestCopyString(QVMetaDataGetModelCopy(meta));
  if (!make.isEmpty()) entry.insert(QStringLiteral("Make"), make);
  if (!model.isEmpty()) entry.insert(QStringLiteral("Model"), model);
}

// Preview_valid is written in either case; the three correlations appear only when both pictures
// could be read.
void HMRawImageTester::compareHistograms(QVDocRef reference, QVDocRef full, QJsonObject& entry) {
  QVImageRef referencePicture = RawTestPicture(reference);
  QVImageRef fullPicture = RawTestPicture(full);
  std::array<RawTestHistogram, 3> a{}, b{};
  const bool valid = referencePicture && fullPicture && RawTestHistograms(referencePicture, a) &&
                     RawTestHistograms(fullPicture, b);
  entry.insert(QStringLiteral("Preview_valid"), valid);
  if (!valid) return;
  entry.insert(QStringLiteral("Histogram_value_Red"), RawTestCorrelation(a[0], b[0]));
  entry.insert(QStringLiteral("Histogram_value_Green"), RawTestCorrelation(a[1], b[1]));
  entry.insert(QStringLiteral("Histogram_value_Blue"), RawTestCorrelation(a[2], b[2]));
}

// Failures go into the entry as codes and flags and never stop the run. A path that gives no URL
// puts kQVResultBadParam into both codes and leaves those two documents null.
QJsonObject HMRawImageTester::testFile(const QString& path) {
  QJsonObject entry;
  entry.insert(QStringLiteral("Filename"), QFileInfo(path).fileName());
  CFURLRef url = QVFileMgrCreateFileSystemRepresentation(QFile::encodeName(path).constData(), false);

  QVDocRef full = nullptr;
  QVImageFormatOptionsRef fullOptions = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetThreadCount(fullOptions, QVProcessGetNumProcessors());
  const int fullCode = url ? QVImageFormatCreateDocFromFile(url, nullptr, fullOptions, &full) : kQVResultBadParam;
  QVImageFormatOptionsRelease(fullOptions);
  entry.insert(QStringLiteral("Error_Code_Full_run"), fullCode);

  QVDocRef half = nullptr;
  const int halfCode =
      url ? QVImageFormatGetPreviews(url, kQVPreviewRawProxy, nullptr, nullptr, &half) : kQVResultBadParam;
  entry.insert(QStringLiteral("Error_Code_Fifty_pct"), halfCode);

  QVDocRef reference = HMSelfTestRender::readOwnPreview(path);

  // Tells only that the half-size read made a document; Make and Model can still be absent from
  // the entry.
  entry.insert(QStringLiteral("Metadata_available"), half != nullptr);
  if (half) addMetadataToReport(half, entry);
  // The comparison needs the file's own preview and the full decode; the half-size read has no
  // part in it.
  const bool referenceValid = reference && full;
  entry.insert(QStringLiteral("Image_reference_valid"), referenceValid);
  if (referenceValid) compareHistograms(reference, full, entry);

  // The documents go last, because the metadata and pictures used above belong to them.
  if (reference) QVDocRelease(reference);
  if (half) QVDocRelease(half);
  if (full) QVDocRelease(full);
  if (url) CFRelease(url);
  return entry;
}

int HMRawImageTester::parseRawFilesAndReport() {
  const QFileInfo root(fFolder);
  // isDir() follows links, so a link to a folder has to be refused by a test of its own.
  if (fFolder.isEmpty() || !root.isDir() || root.isSymLink()) {
    std::fprintf(stderr, "rawtest: %s is not a folder; nothing tested\n", qPrintable(fFolder));
    return kExitNoFolder;
  }
  // Every file below the folder, in name order ignoring case; links are neither followed nor tested.
  QStringList files;
  int skipped = 0;
  // No suffix is filtered, so files that are not raw photos get an entry as well.
  QDirIterator walk(fFolder, QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (walk.hasNext()) {
    const QString path = walk.next();
    const QFileInfo info = walk.fileInfo();
    if (info.isSymLink() || !info.isFile()) continue;
    // The limit applies in the order of the walk, before sorting; in a larger tree the files kept
    // are therefore not the first by name.
    if (files.size() >= kMostFiles || info.size() > kLargestFile) {
      ++skipped;
      continue;
    }
    files.append(path);
  }
  QCollator order;
  order.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(files.begin(), files.end(), [&](const QString& a, const QString& b) { return order.compare(a, b) < 0; });

  int row = 0;
  for (const QString& path : files) {
    fReport.append(testFile(path));
    // row is raised inside this call's argument, so dropping the log line would also leave the
    // final count at 0. Logging follows the test, so the last row logged names a file that was
    // finished.
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("selftest: row %1 %2").arg(++row).arg(path));
  }
  // A folder without files still gets a report, with an empty array.
  const QByteArray text = QJsonDocument(fReport).toJson(QJsonDocument::Indented);
  // A non-zero result is an errno value, which strerror() turns into words below.
  if (const int problem = HMSelfTestReportFile::writeNew(fFolder, fReportStem, QStringLiteral("json"), text,
                                                         &fReportPath)) {
    std::fprintf(stderr, "rawtest: the report could not be written into %s: %s\n", qPrintable(fFolder),
                 std::strerror(problem));
    return kExitReportNotWritten;
  }
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("selftest: results %1 %2").arg(fReportPath).arg(row));
  std::fprintf(stderr, "rawtest: %d files tested, %d skipped; report %s\n", row, skipped, qPrintable(fReportPath));
  // Read errors of single files do not change the exit code; they are found only in the report.
  return kExitDone;
}
