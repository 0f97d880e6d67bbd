// The size sample: a copy of the preset that writes the photo into a private scratch folder (no
// catalogue entry, no finish action) through the export runner, at the output's own size; an
// output past that size's bound twice at reduced long edges, the line through the two sizes giving
// the bytes per pixel and a file's fixed bytes.
#include "HMExportSizeSample.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "HMExportAction.h"
#include "HMExportMetadata.h"
#include "HMExportMgr.h"
#include "HMExportParams2.h"
#include "HMExportPhoto.h"
#include "HMExportResizeParams.h"
#include "HMExportResult.h"
#include "HMExportRunner.h"
#include "HMExportSharpeningParams.h"
#include "HMExportWatermarkParams.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVProgress.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "QVQtPathUtils.h"

namespace {

// Measurements kept; all are dropped when there are more.
constexpr size_t kMaxKept = 256;

std::mutex& SampleLock() {
  static std::mutex lock;
  return lock;
}
std::map<QString, HMExportSizeSample::Measure>& Kept() {
  static std::map<QString, HMExportSizeSample::Measure> kept;
  return kept;
}
int sExports = 0;

// The divisor of the JPEG size curve: bytes of a quality q (0-1) go as its inverse.
double JpegDivisor(int quality) {
  const double q = std::clamp(quality, 0, 100) / 100.0;
  return 56.1 - 4.57 * q - 46.3 * q * q;
}

QString Compact(const QJsonObject& object) { return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)); }

// What makes the bytes of a photo's output besides its size: a JPEG's quality among them (how
// much room a quality saves depends on the picture: a noisy photo at 50 takes a fifth of its
// size at 100, a smooth one a tenth).
QString SettingsKey(HMExportParams2* params) {
  return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
      .arg(HMExportRunner::needsPixelSteps(params))
      .arg(params->fileType())
      .arg(params->fileType() == 2 ? params->quality() : 0)
      .arg(params->saveTo16Bit())
      .arg(params->preserveTransparency())
      .arg(params->fileType() == 3 ? params->compressionType() : 0)
      .arg(params->mergeLayers())
      .arg(params->colorProfileName())
      .arg(params->embedMetadata() ? Compact(params->metadataParams()->toJson()) : QStringLiteral("-"))
      .arg(params->watermarkParams()->enabled() ? Compact(params->watermarkParams()->toJson()) : QStringLiteral("-"))
      .arg(params->sharpeningParams()->enabled() ? Compact(params->sharpeningParams()->toJson()) : QStringLiteral("-"));
}

// The photo's settings without what an export keeps on it (its render, its resize record).
QVRef<HMExportPhoto> PhotoCopy(HMExportPhoto* photo) {
  QVRef<HMExportPhoto> copy(new HMExportPhoto());
  copy->setExploreKey(photo->exploreKey());
  copy->setNativeDoc(photo->nativeDoc());
  QString resizeKey;
  CFDataRef resize = nullptr;
  photo->getResizeSettings(resizeKey, resize);
  for (const HMExportPhoto::NDESettings& entry : photo->ndeSettingsList())
    if (!resize || entry.key != resizeKey) copy->setNDESettings(entry.key, entry.data);
  copy->setStackDocCtrlr(photo->stackDocCtrlr());
  copy->setMetadata(photo->metadata());
  copy->setUsesCallerSettings(photo->usesCallerSettings());
  return copy;
}

// What the photo exported with the preset at a long edge (0: as the preset asks) into folder takes: its bytes (-1 when
// it was not written) and its pixels.
struct Written {
  double bytes = -1;
  int64_t pixels = 0;
};

Written ExportAt(HMExportParams2* params, HMExportPhoto* photo, int longEdge, const QString& folder,
                 QString* writtenFile = nullptr) {
  QVRef<HMExportParams2> copy(params->copy(false));
  copy->setDest(HMExportParams2::kOtherFolder);
  copy->setDestFolder(QVQtPath(folder, true), false);
  copy->setCollisionAction(HMExportParams2::kReplace);
  copy->setSubfolderEnabled(false);
  copy->generateSubfolders()->setEnabled(false);
  copy->renameRules()->setEnabled(true);
  copy->renameRules()->setRename(QStringLiteral("sample%1").arg(longEdge));
  copy->setCreateZelkSidecar(false);
  copy->setAsync(false);
  for (int type : {HMExportAction::kShowFiles, HMExportAction::kCreateZIP, HMExportAction::kOpenInApp,
                   HMExportAction::kRunScript})
    while (copy->removeAction(HMExportAction::ActionType(type))) {
    }
  HMExportRunner::Shared shared;
  shared.catalogueOutput = false;
  if (HMExportRunner::needsPixelSteps(params)) {
    // Its pixel steps make the output: a resize among them reduces it the same way.
    HMExportResizeParams* resize = copy->resizeParams();
    resize->setEnabled(true);
    resize->setType(HMExportResizeParams::kLongEdge);
    resize->setResizeByLongEdgeUnits(HMExportResizeParams::kPixels);
    resize->setResizeByLongEdge(longEdge);
    resize->setDontEnlarge(false);
  } else if (longEdge > 0) {
    // Written as developed (at its depth): developed smaller.
    shared.sampleBox = _QVSize{longEdge, longEdge};
  }
  HMExportResult result;
  QVProgressRef progress = QVProgressCreate();
  QVRef<HMExportPhoto> photoCopy = PhotoCopy(photo);
  const int err = HMExportRunner::exportPhoto(copy.get(), photoCopy.get(), shared, nullptr, progress, result);
  QVProgressRelease(progress);
  Written written;
  if (err != 0 || result.outputFiles.isEmpty()) return written;
  const QString file = result.outputFiles.first();
  if (writtenFile) *writtenFile = file;
  // The size the file holds, as its readers see it.
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(file, false)));
  QVDocRef doc = nullptr;
  if (QVImageFormatGetPreviews(url.get(), kQVPreviewMetaDataOnly, nullptr, nullptr, &doc) == 0 && doc) {
    const _QVRect bounds = QVDocGetBounds(doc);
    written.pixels = int64_t(std::max(0, bounds.width)) * std::max(0, bounds.height);
  }
  if (doc) QVDocRelease(doc);
  const QFileInfo info(file);
  if (info.isFile() && written.pixels > 0) written.bytes = double(info.size());
  return written;
}

}  // namespace

bool HMExportSizeSample::renderBeforeWatermarks(HMExportParams2* params, HMExportPhoto* photo, int longEdge, QImage& out) {
  out = QImage();
  if (!params || !photo || longEdge <= 0 || params->exportOriginal()) return false;
  QVRef<HMExportParams2> copy(params->copy(false));
  copy->watermarkParams()->setEnabled(false);
  copy->sharpeningParams()->setEnabled(false);
  copy->metadataParams()->setEnabled(false);
  copy->setEmbedMetadata(false);
  // Lossless, resized on the export's own road to the long edge.
  copy->setFileType(8);
  HMExportResizeParams* resize = copy->resizeParams();
  resize->setEnabled(true);
  resize->setType(HMExportResizeParams::kLongEdge);
  resize->setResizeByLongEdgeUnits(HMExportResizeParams::kPixels);
  resize->setResizeByLongEdge(longEdge);
  resize->setDontEnlarge(false);
  QTemporaryDir scratch;
  if (!scratch.isValid()) return false;
  QString file;
  if (ExportAt(copy.get(), photo, longEdge, scratch.path(), &file).bytes <= 0 || file.isEmpty()) return false;
  return out.load(file, "PNG") && !out.isNull();
}

HMExportSizeSample::Measure HMExportSizeSample::measure(HMExportParams2* params, HMExportPhoto* sample,
                                                        const _QVRect& output, bool allowExport) {
  if (!params || !sample || params->exportOriginal() || output.width <= 0 || output.height <= 0) return {};
  const QFileInfo source(HMExportMgr::sourcePath(sample).path());
  const _QVRect photo = HMExportMgr::filteredRect(sample);
  if (!source.isFile() || photo.width <= 0 || photo.height <= 0) return {};
  // Past the bound: exported no larger than the photo's own output, in the photo's proportions; a
  // smaller output at the halving of the long edge at or above its own (one measure serves
  // outputs of one band).
  int largeEdge = kLongEdge;
  while (largeEdge / 2 >= std::max(output.width, output.height) && largeEdge / 2 >= 2 * kSmallEdge) largeEdge /= 2;
  const int smallEdge = std::min(kSmallEdge, largeEdge / 2);
  // The output is measured whole at its own size up to the bound: a reduced copy's bytes per pixel
  // are not the output's (its noise averaged away, its texture made finer), a JPEG's by half or
  // twice. Written as developed, or resized by its pixel steps to the output's long edge.
  const bool whole = int64_t(output.width) * output.height <= kWholePixels;
  const int wholeEdge = HMExportRunner::needsPixelSteps(params) ? std::max(output.width, output.height) : 0;
  const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                          .arg(source.absoluteFilePath())
                          .arg(source.size())
                          .arg(source.lastModified().toMSecsSinceEpoch())
                          .arg(largeEdge)
                          .arg(SettingsKey(params) + (whole ? QStringLiteral("|%1x%2").arg(output.width).arg(output.height)
                                                            : QString()));
  {
    std::lock_guard<std::mutex> hold(SampleLock());
    const auto found = Kept().find(key);
    if (found != Kept().end()) return found->second;
  }
  if (!allowExport) return {};
  Measure measured;
  measured.quality = params->quality();
  QTemporaryDir scratch;
  if (scratch.isValid() && whole) {
    const Written all = ExportAt(params, sample, wholeEdge, scratch.path());
    if (all.bytes > 0) measured.bytesPerPixel = all.bytes / double(all.pixels);
  } else if (scratch.isValid() && smallEdge >= 1) {
    const Written large = ExportAt(params, sample, largeEdge, scratch.path());
    const Written small = large.bytes > 0 ? ExportAt(params, sample, smallEdge, scratch.path()) : Written();
    if (large.bytes > 0 && small.bytes > 0 && large.pixels > small.pixels) {
      measured.bytesPerPixel = std::max(large.bytes - small.bytes, 1.0) / double(large.pixels - small.pixels);
      measured.fixedBytes = std::max(0.0, small.bytes - measured.bytesPerPixel * double(small.pixels));
    }
  }
  std::lock_guard<std::mutex> hold(SampleLock());
  sExports += whole ? 1 : 2;
  std::map<QString, Measure>& kept = Kept();
  if (kept.size() >= kMaxKept) kept.clear();
  kept[key] = measured;
  return measured;
}

double HMExportSizeSample::bytesFor(const Measure& measured, HMExportParams2* params, int64_t pixels) {
  if (!measured.valid() || !params || pixels <= 0) return -1;
  double perPixel = measured.bytesPerPixel;
  if (params->fileType() == 2) perPixel *= JpegDivisor(measured.quality) / JpegDivisor(params->quality());
  return measured.fixedBytes + perPixel * double(pixels);
}

int HMExportSizeSample::exportCount() {
  std::lock_guard<std::mutex> hold(SampleLock());
  return sExports;
}

void HMExportSizeSample::clear() {
  std::lock_guard<std::mutex> hold(SampleLock());
  Kept().clear();
  sExports = 0;
}
