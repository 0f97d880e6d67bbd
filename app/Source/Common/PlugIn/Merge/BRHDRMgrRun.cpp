// The stand-in HDR merge manager's photos and run: the real manager's counts, preflight, messages,
// codes and host hand-back; the merge keeps the key frame's pixels and the dialog accepts by
// itself (or cancels when a test says so), opening the result in Develop.
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

#include "BRHDRMgr.h"
#include "HMConduitMgr.h"
#include "HMConstants.h"
#include "HMEmitter.h"
#include "KTZHost.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackDocSave.h"
#include "QVDoc.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVImageFormatDesc.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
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

// The result's place: "<key frame>_HDR.qvphoto" beside the key frame, under a free name so that
// no file already there is replaced.
QVQtPath ResultPath(const QVQtPath& keyFrame) {
  const QFileInfo info(keyFrame.path());
  QVQtCF::Ref<CFURLRef> folder(QVQtPathUtils::createURL(QVQtPath(info.absolutePath(), true)));
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(info.completeBaseName() + QStringLiteral("_HDR.qvphoto")));
  QVQtCF::Ref<CFURLRef> unique(QVFileMgrCreateUniquePathName(folder.get(), name.get(), true, nullptr, nullptr));
  return unique.get() ? QVQtPath(QVQtPathUtils::pathFromURL(unique.get())) : QVQtPath();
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

QList<QVQtPath> BRHDRMgr::preflightPaths() const {
  QList<QVQtPath> paths;
  QSize first;
  for (const QVExploreKey& key : fKeys) {
    QVPhotoLocation* location = nullptr;
    const int made = QVPhotoLocationFactory::initialize(key, &location);
    if (made != 0 || !location) {
      QV_LOG_EVENT(made);
      continue;
    }
    QVRef<QVPhotoLocation> held(location);
    const QVQtPath path = location->path();
    if (!IsReadableFile(path.path())) continue;
    // A bracket of another size is left out, as photos that do not match the first are.
    const QSize size = QImageReader(path.path()).size();
    if (paths.isEmpty())
      first = size;
    else if (size.isValid() && first.isValid() && size != first)
      continue;
    paths.append(path);
  }
  return paths;
}

int BRHDRMgr::save(const QVQtPath& keyFrame) {
  int result = QVStandInJournal::started(QStringLiteral("BRHDRMgr"), QString::fromLatin1(kSaveRun));
  if (result != 0) return result;
  const QVQtPath target = ResultPath(keyFrame);
  if (target.isEmpty()) return 1005;
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(keyFrame));
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVDocRef doc = nullptr;
  result = QVImageFormatCreateDocFromFile(url.get(), nullptr, options, &doc);
  QVImageFormatOptionsRelease(options);
  if (result == 0 && !doc) result = 1002;
  QVCoreStackDocCtrlr* controller = nullptr;
  if (result == 0)
    result = QVCoreStackDocBuilder::makeDocCtrlr(doc, nullptr, QVExploreKey(), 1, false, false, true, nullptr,
                                                 controller);
  if (doc) QVDocRelease(doc);
  if (result == 0) {
    QVCoreStackDocSave saver;
    saver.setFileFormat(kQVImageFormatQVPhoto);
    result = saver.saveFile(fHost, target, controller, nullptr);
  }
  if (controller) controller->Release();
  if (result != 0) return result;
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return 1016;
  QVExploreBaseItem* item = nullptr;
  bool added = false;
  result = service->discoverPhoto(target, &item, &added);
  if (result == 0 && !item) result = 1002;
  if (result == 0) fResultKey = item->key();
  if (item) item->Release();
  service->Release();
  return result;
}

void BRHDRMgr::showGeneralError(QWidget* parent, int result) {
  if (result == 0 || result == 1007) return;
  const QString message = result == 1112 ? HDRText("These files cannot be merged.")
                                         : HDRText("Could not recover from %1 error.").arg(result);
  HDRMessage(parent, HDRText("HDR Error"), message);
}

int BRHDRMgr::run(QWidget* parent, Completion completion) {
  QVStandInJournal::started(QStringLiteral("BRHDRMgr"), QStringLiteral("BRHDRMgr::run"));
  int result = 0;
  if (fKeys.size() < kMinPhotos) {
    ShowTooFewPhotosError(parent);
    result = 1007;
  } else if (fKeys.size() > kMaxPhotos) {
    ShowMaxPhotosError(parent);
    result = 1007;
  }
  QList<QVQtPath> brackets;
  if (result == 0) {
    brackets = preflightPaths();
    if (brackets.size() < kMinPhotos) {
      ShowTooFewPhotosError(parent);
      result = 1007;
    }
  }
  if (result == 0) result = QVStandInJournal::started(QStringLiteral("BRHDRMgr"), QString::fromLatin1(kMergeRun));
  if (result == 0) {
    // The dialog: accepted unless a test cancels it; the save runs on acceptance.
    result = QVStandInJournal::started(QStringLiteral("BRHDRDlg"), QString::fromLatin1(kDialogRun));
    if (result == 0) {
      result = save(brackets.first());
      // A save that fails closes the dialog as rejected; the failure is logged here.
      if (result != 0) {
        QV_LOG_EVENT(result);
        result = 1007;
      }
    }
    if (result == 0) {
      // The stand-alone dialog has no "Open in" list: the result opens in Develop.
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
