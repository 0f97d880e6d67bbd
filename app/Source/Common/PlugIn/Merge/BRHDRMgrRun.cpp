// The HDR merge manager's photos and run: the counts, the preflight of the brackets, the default
// look, the "Create HDR" dialog (or, without it, the first-use settings or a test's forced
// answer), the save of the result beside the key frame, the messages, codes and the host's
// hand-back.
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

#include "BRHDRDlg.h"
#include "BRHDRItem.h"
#include "BRHDRMgr.h"
#include "HMConduitMgr.h"
#include "HMConstants.h"
#include "HMEmitter.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "CBaseCore.h"
#include "QVStandInJournal.h"
#include "ZarvoMessageBox.h"

namespace {

QString HDRText(const char* text) { return QCoreApplication::translate("BRHDRMgr", text); }

// The manager's boxes: the title as title and text, the message as informative text, OK.
void HDRMessage(QWidget* parent, const QString& title, const QString& message) {
  ZarvoMessageBox box(title, title, parent);
  box.setInformativeText(message);
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

void ShowTooFewPhotosError(QWidget* parent) {
  HDRMessage(parent, HDRText("Not Enough Photos to Create an HDR"),
             HDRText("Too few valid photos were found. This can happen if we detect the photos metadata are not "
                     "similar. The camera, dimensions, focal length and aperture setting need to match."));
}

void ShowMaxPhotosError(QWidget* parent) {
  HDRMessage(parent, HDRText("Too Many Photos for HDR creation"),
             HDRText("The maximum number of photos for HDR creation is %1.  Please deselect some photos and try "
                     "again.")
                 .arg(BRHDRMgr::kMaxPhotos));
}

// A readable regular file (no folder, device or link to one).
bool IsReadableFile(const QString& path) {
  struct stat info {};
  return stat(path.toLocal8Bit().constData(), &info) == 0 && S_ISREG(info.st_mode) && QFileInfo(path).isReadable();
}

}  // namespace

int BRHDRMgr::setKeysFromPaths(const QList<QVQtPath>& paths) {
  fKeys.clear();
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  int result = 0;
  for (const QVQtPath& path : paths) {
    QVExploreBaseItem* item = nullptr;
    bool added = false;
    result = service->discoverPhoto(path, &item, &added);
    if (result == 0 && !item) result = 1002;
    if (result != 0) {
      QV_LOG_EVENT(result);
      break;
    }
    fKeys.append(item->key());
    item->Release();
  }
  service->Release();
  return result;
}

bool BRHDRMgr::preflight() {
  fItems = QVRef<BRHDRItems>(new BRHDRItems);
  // A photo that is no readable regular file of its own (a folder, a device, a link to one) is
  // never a bracket.
  QList<QVExploreKey> usable;
  for (const QVExploreKey& key : fKeys) {
    QVPhotoLocation* location = nullptr;
    const int made = QVPhotoLocationFactory::initialize(key, &location);
    if (made != 0 || !location) {
      QV_LOG_EVENT(made);
      continue;
    }
    QVRef<QVPhotoLocation> held(location);
    if (IsReadableFile(location->path().path())) usable.append(key);
  }
  const int loaded = fItems->loadFromKeys(usable, QVExploreService::sharedInstance());
  if (loaded != 0) {
    if (loaded != 1007) QV_LOG_EVENT(loaded);
    return false;
  }
  return fItems->count() >= kMinPhotos;
}

void BRHDRMgr::showGeneralError(QWidget* parent, int result) {
  if (result == 0 || result == 1007) return;
  const QString message = result == 1112 ? HDRText("These files cannot be merged.")
                                         : HDRText("Could not recover from %1 error.").arg(result);
  HDRMessage(parent, HDRText("HDR Error"), message);
}

int BRHDRMgr::run(QWidget* parent, Completion completion) {
  HMSettings* settings = HMSettings::sharedInstance();
  int stored = settings->hdrDefaultLook();
  BRHDRLook look = stored >= kBRHDRLookNatural && stored <= kBRHDRLookSurrealAuto ? static_cast<BRHDRLook>(stored)
                                                                                   : kBRHDRLookNone;
  if (look == kBRHDRLookNone && fConfig.askDefaultLook) look = chooseDefaultLook(parent);
  int result = 0;
  if (fKeys.size() < kMinPhotos) {
    ShowTooFewPhotosError(parent);
    result = 1007;
  } else if (fKeys.size() > kMaxPhotos) {
    ShowMaxPhotosError(parent);
    result = 1007;
  }
  if (result == 0 && !preflight()) {
    ShowTooFewPhotosError(parent);
    result = 1007;
  }
  fLook = look;
  // The brackets' merge settings as the dialog last left them.
  fItems->setAlign(settings->hdrAlign());
  if (settings->hdrDeghosting() != -1) fItems->setDeghostingLevel(std::clamp(settings->hdrDeghosting(), 0, 4));
  if (result == 0) result = QVStandInJournal::started(QStringLiteral("BRHDRMgr"), QString::fromLatin1(kMergeRun));
  if (result == 0 && fConfig.showPanes) {
    // The dialog merges the preview and saves on Save; a failed save is said there.
    BRHDRDlg dialog(this, parent);
    if (dialog.run() != QDialog::Accepted) {
      result = 1007;
    } else {
      const QString moduleID = dialog.openInPluginID();
      if (completion)
        completion(moduleID, fResultKey);
      else
        handleDlgSuccess(moduleID);
    }
  } else if (result == 0) {
    // Without the dialog the run saves with the first-use settings.
    result = QVStandInJournal::started(QStringLiteral("BRHDRDlg"), QString::fromLatin1(kDialogRun));
    if (result == 0) {
      BRHDRItem* keyFrame = fItems->keyFrameItem();
      const QVQtPath target = keyFrame ? keyFrame->savePath(true) : QVQtPath();
      result = QVStandInJournal::started(QStringLiteral("BRHDRMgr"), QString::fromLatin1(kSaveRun));
      if (result == 0) result = target.isEmpty() ? 1026 : save(parent, target, look);
      if (HMUtils::startupTraceEnabled())
        HMUtils::extraLoggingForStartupCrash(
            QStringLiteral("hdr: saved %1 %2").arg(result).arg(result == 0 ? target.path() : QString()));
    }
    if (result == 0) {
      // The first use opens the result in Develop.
      const QString moduleID = HMConstants::kQVKTZPluginIDDevelop;
      if (completion)
        completion(moduleID, fResultKey);
      else
        handleDlgSuccess(moduleID);
    }
  }
  showGeneralError(parent, result);
  HMConduitMgr* conduit = HMConduitMgr::sharedInstance();
  if (result != 0 && (conduit->hostIsLightroom() || conduit->hostIsCaptureOne())) {
    if (fHost) fHost->exitPlugin(kKTZExitModeCancel);
    HMEmitter::getSharedInstance()->emitDocumentConduitCancel();
  }
  return result;
}
