// The export dialog's estimates: the size of one exported file, the space the export needs
// beside what the destination has free (warned once per shortage), and the check of every
// preset that will run before the export starts.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QPointer>
#include <QStorageInfo>

#include <cmath>
#include <set>

#include "HMExportDlg2.h"
#include "HMExportFileTypePane.h"
#include "HMExportLocationPane.h"
#include "HMExportMgr.h"
#include "HMExportPresetListWidget.h"
#include "HMUtils.h"
#include "QVLog.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

QString HMExportDlg2::formatFileSize(double megabytes) {
  return QString::number(megabytes, 'f', megabytes < 1.0 ? 1 : 0);
}

QString HMExportDlg2::formatNeeded(double megabytes) {
  if (megabytes > 1000.0) return tr("%1GB").arg(QString::number(megabytes / 1000.0, 'f', 1));
  return tr("%1MB").arg(static_cast<qint64>(std::floor(megabytes)));
}

void HMExportDlg2::estimateStorageNeeded(double& megabytes) {
  megabytes = 0;
  HMExportPhotoList* photos = fContext.photoList;
  if (!fCurrent || !photos) return;
  // The sample photo's output stands for every photo's.
  const HMExportSizeSample::Measure measured = sampleMeasure();
  for (size_t i = 0; i < photos->count(); ++i)
    megabytes += HMExportMgr::estimateFileSizeAt(fCurrent.get(), photos->photoAt(i), measured);
}

HMExportSizeSample::Measure HMExportDlg2::sampleMeasure() {
  const HMExportSizeSample::Measure measured = HMExportMgr::sampleMeasure(fCurrent.get(), demoPhoto(), false);
  // Not measured for these settings yet: the sample photo is exported on a worker once the dialog
  // is on screen, and the estimates are refreshed when it is done (until then the format's ratio).
  if (!measured.valid() && fPainted && !fSampleRefresh && fCurrent && demoPhoto()) {
    if (fSampling) {
      fSampleAgain = true;
    } else {
      fSampling = true;
      QVRef<HMExportParams2> params(fCurrent->copy(true));
      QVRef<HMExportPhoto> photo = QVRef<HMExportPhoto>::Retain(demoPhoto());
      QPointer<HMExportDlg2> self(this);
      fSamplePool.start([params, photo, self] {
        HMExportMgr::sampleMeasure(params.get(), photo.get(), true);
        QMetaObject::invokeMethod(qApp, [self] {
          if (self) self->sampleDone();
        }, Qt::QueuedConnection);
      });
    }
  }
  return measured;
}

void HMExportDlg2::sampleDone() {
  fSampling = false;
  const bool again = fSampleAgain;
  fSampleAgain = false;
  // The refresh with the new measure; settings changed meanwhile ask for theirs.
  fSampleRefresh = !again;
  updateSizeEstimates(false);
  fSampleRefresh = false;
  // The estimate just traced stands on a measure of the settings shown.
  if (HMUtils::startupTraceEnabled() && fCurrent &&
      HMExportMgr::sampleMeasure(fCurrent.get(), demoPhoto(), false).valid())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("exportdlg: sampled %1").arg(fCurrent->name()));
}

void HMExportDlg2::updateSizeEstimates(bool warn) {
  if (!fCurrent) return;
  HMExportPhoto* sample = demoPhoto();
  const double fileMB = sample ? HMExportMgr::estimateFileSizeAt(fCurrent.get(), sample, sampleMeasure()) : 0.0;
  fFileSizeText = fileMB > 0 ? tr("Estimated File Size is %1MB").arg(formatFileSize(fileMB)) : QString();
  fFileType->setFileSizeEstimate(fFileSizeText);
  double needed = 0;
  estimateStorageNeeded(needed);

  // The folder whose volume the files go to; empty when there is no figure.
  QString folder;
  switch (fCurrent->dest()) {
    case HMExportParams2::kSameFolder:
      if (fContext.volumeCount == 1 && sample) {
        const QString source = HMExportMgr::sourcePath(sample).path();
        folder = source.size() <= 3 ? source : QFileInfo(source).absolutePath();
      }
      break;
    case HMExportParams2::kDesktop: folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); break;
    case HMExportParams2::kOtherFolder:
      if (!fCurrent->destFolder().isEmpty() && QFileInfo(fCurrent->destFolder().path()).isDir())
        folder = fCurrent->destFolder().path();
      break;
    default: break;
  }
  const int64_t free = folder.isEmpty() ? -1 : HMExportMgr::sharedInstance()->freeBytes(folder);
  float freeGB = 0;
  QString available;
  if (free >= 0) {
    freeGB = float(double(free) / 1e9);
    if (fCurrent->dest() == HMExportParams2::kOtherFolder && freeGB <= 1.0f)
      available = tr(" (%1MB Available)").arg(QString::number(double(free) / 1e6, 'f', 1));
    else
      available = tr(" (%1GB Available)").arg(QString::number(freeGB, 'f', 1));
  }
  if (available.isEmpty()) {
    available = tr(" (Not Available)");
    fLastWarnedFreeSpace = 0;
  }
  fSpaceText = tr("Estimated Space Needed %1%2").arg(formatNeeded(needed), available);
  fLocation->setSizeEstimateLabel(fSpaceText);
  traceEstimate(fileMB > 0 ? fileMB : -1, needed, free >= 0 ? double(free) / 1e6 : -1);
  if (!warn) return;
  if (freeGB != 0 && needed / 1000.0 > double(freeGB) && freeGB != fLastWarnedFreeSpace)
    ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), tr("Not Enough Space"),
                             tr("The destination does not have enough space."));
  fLastWarnedFreeSpace = freeGB;
}

bool HMExportDlg2::checkSpace() {
  std::vector<HMExportParams2*> presets;
  fList->getEnabledPresets(presets);
  if (fCurrent && std::find(presets.begin(), presets.end(), fCurrent.get()) == presets.end())
    presets.push_back(fCurrent.get());
  for (HMExportParams2* preset : presets) {
    QString message;
    if (HMExportMgr::enoughSpace(preset, fContext.photoList, loggingEnabled() ? 1 : 0, message)) continue;
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("exportdlg: refused %1 1115").arg(preset->name()));
    ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), tr("Not Enough Space! "), message);
    QVLogUTF8("Export: Warned user there is not enough space for export.\n");
    return false;
  }
  return true;
}

void HMExportDlg2::traceEstimate(double fileMB, double neededMB, double freeMB) const {
  if (!HMUtils::startupTraceEnabled() || !fCurrent) return;
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("exportdlg: estimate %1 %2 %3 %4")
                                           .arg(fCurrent->name().isEmpty() ? QStringLiteral("-") : fCurrent->name())
                                           .arg(fileMB, 0, 'f', 2)
                                           .arg(neededMB, 0, 'f', 2)
                                           .arg(freeMB, 0, 'f', 1));
}
