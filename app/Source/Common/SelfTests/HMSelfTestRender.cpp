// The self-tests' render of a catalogued photo, its RGB bytes, and their folder choosers.
#include "HMSelfTestRender.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "HMHostConfig.h"
#include "HMStackDocBuilder.h"
#include "PCStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVDoc.h"
#include "QVFileMgr.h"
#include "QVImageCompare.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

namespace HMSelfTestRender {
namespace {

// Develops catalogue photos to sRGB images, reduces images to RGB buffers, compares two of them,
// reads a file's preview and runs the folder choosers. compare() takes both pictures through
// rgb(), so they reach QVImageCompare at one size and in one layout. render() and readOwnPreview()
// hand over a reference the caller must release. The chooser set for tests is the only state kept
// between calls, and gChooserLock guards it.
std::mutex gChooserLock;
FolderChooser gChooser;

}  // namespace

int render(const QVExploreKey& key, QVProgressRef progress, QVImageRef* outImage, int32_t* outFileDepth) {
  *outImage = nullptr;
  if (outFileDepth) *outFileDepth = 0;
  HMStackDocBuilder builder;
  builder.setCancelProgress(progress);
  if (int err = builder.loadDocLrMigration(key, nullptr, false)) return err;
  // Stored before the render starts, so the caller has the depth even when a later step fails.
  if (outFileDepth && builder.doc()) *outFileDepth = QVDocGetOriginalDepth(builder.doc());
  PCStackDocCtrlr* made = nullptr;
  if (int err = builder.createDocCtrlr(made)) return err;
  // Takes over the reference createDocCtrlr() handed out, so each return below gives it back.
  QVRef<PCStackDocCtrlr> doc(made);
  if (!doc) return 1002;
  QVCoreStackCreateImageParams params(QStringLiteral("selftest"));
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  params.setOutputProfile(srgb);
  if (srgb) QVColorProfileRelease(srgb);
  params.outputDepth = 8;
  params.threads = QVProcessGetNumProcessors();
  params.progress = progress;
  QVCoreImage* image = nullptr;
  if (int err = doc->createImage(params, image)) return err;
  // held drops the QVCoreImage on return; the picture inside outlives it only through the extra
  // retain below.
  QVRef<QVCoreImage> held(image);
  if (!held || !held->image()) return 1002;
  *outImage = QVImageRetain(held->image());
  return 0;
}

std::vector<uint8_t> rgb(QVImageRef image, int32_t width, int32_t height) {
  if (!image || width < 1 || height < 1) return {};
  const _QVRect bounds = QVImageGetBounds(image);
  const int32_t depth = QVImageGetDepth(image);
  const int32_t planes = QVImageGetNumPlanes(image);
  if (bounds.width < 1 || bounds.height < 1 || planes < 1 || (depth != 8 && depth != 16)) return {};
  // Images of one or two planes are read as grey, from their lowest plane only.
  const int32_t channels = planes >= 3 ? 3 : 1;
  const int32_t lo = QVImageGetLoPlane(image);
  const int32_t bytes = depth / 8;
  // Sums of each target pixel's source pixels, a source row at a time.
  std::vector<double> sums(size_t(width) * size_t(height) * 3, 0.0);
  std::vector<uint32_t> counts(size_t(width) * size_t(height), 0);
  std::vector<uint8_t> row(size_t(bounds.width) * size_t(channels) * size_t(bytes));
  for (int32_t y = 0; y < bounds.height; ++y) {
    const _QVRect line{bounds.x, bounds.y + y, bounds.width, 1};
    if (QVImageRead(image, line, lo, lo + channels - 1, row.data(), int64_t(row.size())) != 0) return {};
    // Each source row lands in exactly one target row: going from 4000 rows to 1000, row 7 gives 7
    // * 1000 / 4000 = 1. The product is taken in 64 bits because two large sizes could overflow
    // 32.
    const int32_t ty = int32_t(int64_t(y) * height / bounds.height);
    for (int32_t x = 0; x < bounds.width; ++x) {
      const int32_t tx = int32_t(int64_t(x) * width / bounds.width);
      const size_t target = size_t(ty) * size_t(width) + size_t(tx);
      for (int32_t c = 0; c < 3; ++c) {
        // For a grey image c is left out of the offset, so the same sample is added to all three
        // sums.
        const size_t at = (size_t(x) * size_t(channels) + size_t(channels == 3 ? c : 0)) * size_t(bytes);
        double v = row[at];
        if (bytes == 2) {
          uint16_t wide = 0;
          std::memcpy(&wide, &row[at], sizeof wide);
          // 65535 / 257 is exactly 255, so 16-bit samples land on the 8-bit scale with their
          // fractions kept for the average.
          v = wide / 257.0;
        }
        sums[target * 3 + size_t(c)] += v;
      }
      ++counts[target];
    }
  }
  std::vector<uint8_t> out(sums.size());
  // The 0.5 rounds to nearest: an average of 127.6 becomes 128.1 and is stored as 128. A count of
  // zero occurs when the target is larger than the source; it is tested to avoid a division by
  // zero.
  for (size_t i = 0; i < counts.size(); ++i)
    for (size_t c = 0; c < 3; ++c)
      out[i * 3 + c] = counts[i] ? uint8_t(std::clamp(sums[i * 3 + c] / counts[i] + 0.5, 0.0, 255.0)) : 0;
  return out;
}

bool compare(QVImageRef first, QVImageRef second, int32_t width, int32_t height, float* outExposure,
             float* outColour) {
  const std::vector<uint8_t> a = rgb(first, width, height);
  const std::vector<uint8_t> b = rgb(second, width, height);
  QVImageCompare comparer;
  // rgb() answers an unreadable image with an empty buffer, so both are tested before their data
  // is used. The two results are written only on success.
  if (a.empty() || b.empty() ||
      !comparer.setRGBSources(width, height, a.data(), width * 3, QVImageCompare::kLayoutRGB, b.data(), width * 3,
                              QVImageCompare::kLayoutRGB) ||
      !comparer.compare())
    return false;
  *outExposure = comparer.exposure();
  *outColour = comparer.color();
  return true;
}

QVDocRef readOwnPreview(const QString& path) {
  CFURLRef url = QVFileMgrCreateFileSystemRepresentation(QFile::encodeName(path).constData(), false);
  if (!url) return nullptr;
  // Any preview at least a pixel a side: without a size asked for, the readers keep only
  // thumbnails, and a read of a requested size without a size keeps none.
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetPreviewTypes(options, kQVPreviewAny | kQVPreviewRequestedSize);
  QVImageFormatOptionsSetRequestedPreviewSize(options, _QVSize{1, 1});
  QVDocRef preview = nullptr;
  // The returned code is not used: preview starts as null, and null is what tells the caller that
  // nothing was found.
  QVImageFormatGetPreviews2(url, options, nullptr, &preview);
  QVImageFormatOptionsRelease(options);
  CFRelease(url);
  return preview;
}

void showProgressLine(QVProgressRef progress, const QString& text) {
  if (!progress) return;
  QVQtCF::Ref<CFStringRef> line(QVQtCF::createString(text));
  QVProgressSetTitle(progress, line.get());
  QVProgressDoProgressBeginStage(progress, 0, line.get(), 0);
}

void setFolderChooserForTesting(FolderChooser chooser) {
  std::lock_guard<std::mutex> hold(gChooserLock);
  gChooser = std::move(chooser);
}

QString chooseFolder(QWidget* parent, const QString& caption) {
  // Copied under the lock and called after it is released, so an open chooser blocks no other
  // thread and may itself call setFolderChooserForTesting() without a deadlock.
  FolderChooser chooser;
  {
    std::lock_guard<std::mutex> hold(gChooserLock);
    chooser = gChooser;
  }
  if (chooser) return chooser(parent, caption);
  return QFileDialog::getExistingDirectory(parent, caption, QString(), QFileDialog::ShowDirsOnly);
}

QString chooseResultsFolder(QWidget* parent, const QString& caption) {
  // Only an empty answer or a writable folder ends the loop, so a chooser set for tests must not
  // keep answering with a folder that fails the check.
  for (;;) {
    const QString folder = chooseFolder(parent, caption);
    if (folder.isEmpty()) return {};
    const QFileInfo info(folder);
    if (info.isDir() && info.isWritable()) return folder;
    ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), HMHostConfig::sharedInstance()->productName(),
                             QCoreApplication::translate("HMSelfTestRender",
                                                         "You do not have write permissions for the chosen "
                                                         "directory.  Please choose another."));
  }
}

}  // namespace HMSelfTestRender
