// The watermark pane's preview: the demo photo rendered at 350 pixels on the pane's worker (on the
// export's own road), then the pane's watermarks stamped on it by the export's watermark step,
// coalesced behind a timer. A worker's answer reaches the pane only while its guard is alive.
#include "HMExportWatermarkPane.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>

#include <cstdio>

#include "HMExportDlg2.h"
#include "HMExportParams2.h"
#include "HMExportPhoto.h"
#include "HMExportRunner.h"
#include "HMExportSizeSample.h"
#include "HMExportRunnerCache.h"
#include "HMExportWatermarkEntry.h"
#include "HMExportWatermarkParams.h"
#include "HMUtils.h"
#include "QVLog.h"

void HMExportWatermarkPane::loadPhoto() {
  if (fPhotoLoading || !dialog()) return;
  {
    std::lock_guard<std::mutex> hold(fImageLock);
    if (!fPhoto.isNull()) return;
  }
  HMExportPhoto* demo = dialog()->demoPhoto();
  HMExportParams2* current = dialog()->currentPreset();
  if (!demo || !current) return;
  fPhotoLoading = true;
  QVRef<HMExportPhoto> photo = QVRef<HMExportPhoto>::Retain(demo);
  QVRef<HMExportParams2> preset(current->copy(false));
  std::shared_ptr<Guard> guard = fGuard;
  QPointer<HMExportWatermarkPane> self(this);
  fWorker.start([this, self, guard, photo, preset] {
    QImage rendered;
    HMExportSizeSample::renderBeforeWatermarks(preset.get(), photo.get(), kPreviewSize, rendered);
    if (!guard->alive.load()) return;
    QMetaObject::invokeMethod(
        qApp,
        [this, self, guard, rendered] {
          // The pane may have gone while the answer travelled.
          if (!guard->alive.load() || !self) return;
          fPhotoLoading = false;
          if (rendered.isNull()) {
            QVLogUTF8("Export: The demo photo could not be rendered for the watermark preview.\n");
            return;
          }
          setPreviewPhoto(rendered);
        },
        Qt::QueuedConnection);
  });
}

void HMExportWatermarkPane::setPreviewPhoto(const QImage& photo) {
  {
    std::lock_guard<std::mutex> hold(fImageLock);
    fPhoto = photo;
  }
  emit previewReady();
}

void HMExportWatermarkPane::recomputeWatermark(bool fast) {
  // Many requests, one composite: the timer restarts, at the quicker pace while a slider moves.
  fRecomputeTimer.start(fast ? 30 : 100);
  // A change's time, from which its composite's time is counted.
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("exportdlg: watermark changed %1").arg(fast ? "fast" : "settled"));
  // A change's time, from which its composite's time is counted.
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("exportdlg: watermark changed %1").arg(fast ? "fast" : "settled"));
}

int HMExportWatermarkPane::composite(HMExportParams2* params, const QImage& photo, QImage& out,
                                     const std::function<QString(const QString&)>& expand, HMExportRunnerCache* cache) {
  out = photo;
  if (!params || photo.isNull()) return 0;
  return HMExportRunner::watermark(params, out, expand, cache);
}

void HMExportWatermarkPane::recomputeWatermarkImpl() {
  QImage photo = previewPhoto();
  if (photo.isNull()) return;
  QElapsedTimer clock;
  clock.start();
  // The pane's watermarks on a preset of their own, stamped by the export's step.
  QVRef<HMExportParams2> preset(new HMExportParams2());
  HMExportWatermarkParams* marks = preset->watermarkParams();
  getParams(marks);
  marks->setEnabled(true);
  // A logo that does not load (gone, no picture, past the decoders' bound) is left out of the
  // preview with one log line; the export's check refuses it.
  if (!fLogos) fLogos = std::make_unique<HMExportRunnerCache>();
  for (size_t i = marks->entryCount(); i-- > 0;) {
    const HMExportWatermarkEntry* entry = marks->entryAt(i);
    if (entry->type() != HMExportWatermarkEntry::kImage) continue;
    const QString path = entry->logoFullPath().path();
    QImage logo;
    if (fLogos->getAssetCopy(path, logo) == 0) continue;
    if (!fMissingLogos.contains(path)) {
      fMissingLogos << path;
      QVLogUTF8("Export: The watermark preview leaves out the logo %s.\n",
                QDir::toNativeSeparators(path.isEmpty() ? entry->logoName() : path).toUtf8().constData());
    }
    marks->removeEntry(i);
  }
  HMExportPhoto* demo = dialog() ? dialog()->demoPhoto() : nullptr;
  HMExportRunner::Shared shared;
  QImage stamped;
  const int err = composite(
      preset.get(), photo, stamped,
      [demo, &shared](const QString& text) { return HMExportRunner::watermarkText(text, demo, shared); }, fLogos.get());
  if (err != 0) {
    QVLogUTF8("Export: The watermark preview could not stamp its watermarks (%d).\n", err);
    stamped = photo;
  }
  {
    std::lock_guard<std::mutex> hold(fImageLock);
    fComposite = stamped;
  }
  ++fComposites;
  fPreview->setPixmap(QPixmap::fromImage(stamped.convertToFormat(QImage::Format_RGB32)));
  if (!HMUtils::startupTraceEnabled()) return;
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("exportdlg: preview %1 ms %2x%3")
                                           .arg(double(clock.nsecsElapsed()) / 1e6, 0, 'f', 1)
                                           .arg(stamped.width())
                                           .arg(stamped.height()));
  // Written beside and renamed over the last: a reader never finds half a picture.
  const QString dump = qEnvironmentVariable("ZELK_TEST_PREVIEW_DUMP");
  const QString part = dump + QStringLiteral(".part");
  if (!dump.isEmpty() && stamped.save(part, "PNG"))
    std::rename(QFile::encodeName(part).constData(), QFile::encodeName(dump).constData());
}

QImage HMExportWatermarkPane::previewImage() const {
  std::lock_guard<std::mutex> hold(fImageLock);
  return fComposite;
}

QImage HMExportWatermarkPane::previewPhoto() const {
  std::lock_guard<std::mutex> hold(fImageLock);
  return fPhoto;
}
