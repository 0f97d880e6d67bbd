// Saving on the manager's queue, the save information for saving in place, and closing.
#include <QFileInfo>
#include <QThread>

#include "CBaseTaskQueue.h"
#include "HMDoc.h"
#include "HMDocCloseHandler.h"
#include "HMDocFileOp.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMLayersLog.h"
#include "HMPluginMgr.h"
#include "HMSaveInfo.h"
#include "HMSettings.h"
#include "QVColorProfile.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoProgressMgr.h"

// Writes a document on the task queue and settles how save, saveAs and close ask for it. Those
// three do not write here: they prepare an HMSaveInfo, pass it to closeHandler()->doSave and then
// read info.cancelled back, because a cancelled dialog can come with a result of 0. The code 1007
// stands for a cancel throughout. saveDoc itself blocks until its operation has finished, and
// fSavingDoc names the document for that time.
int HMDocMgr::saveDoc(QWidget* parent, HMDoc* doc, QVQtPath& path, HMSaveInfo& saveInfo) {
  static const char* const kTrace = "HMDocMgr::saveDoc() ";
  QVRef<HMDocFileOp> op(new HMDocFileOp());
  fSavingDoc = doc;
  int err = initialize();
  if (err != 0) {
    fSavingDoc = nullptr;
    HMLayersTrace(err, kTrace);
    return err;
  }
  {
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(path));
    trackDocSaved(doc ? doc->nativeDoc() : nullptr, url.get());
  }
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  const int handle = progress->beginProgress(parent, 0);
  op->initializeSave(doc, path, saveInfo);
  err = fTaskQueue->Push(op.get());
  if (err == 0) {
    // runProgress can return while the operation is still running, so the loop waits before
    // result() is read. After a failed push nothing runs, and the queue's error is returned.
    progress->runProgress(handle);
    while (op->running()) QThread::msleep(10);
    err = op->result();
  }
  fSavingDoc = nullptr;
  if (err != 0 && err != 1007) HMLayersTrace(err, kTrace);
  progress->endProgress(handle);
  return err;
}

// Decides where the user must be asked. An untitled document needs a location; one whose folder is
// gone, or whose file vanished after at least one save, needs a location and becomes a Save As.
// With saveCount 0 and the folder present, a missing file alone does not ask.
HMSaveInfo HMDocMgr::createSaveInfo(HMDoc* doc) {
  HMSaveInfo info;
  if (!doc) return info;
  if (doc->untitled()) {
    info.askForLocation = true;
    return info;
  }
  const QVQtPath path = doc->docPath();
  const bool folderMissing = !QFileInfo(QFileInfo(path.path()).absolutePath()).isDir();
  if (folderMissing || (doc->saveCount != 0 && !QFileInfo::exists(path.path()))) {
    info.askForLocation = true;
    info.saveAs = true;
  }
  return info;
}

int HMDocMgr::save(HMDoc* doc) {
  HMSaveInfo info = createSaveInfo(doc);
  const int err = closeHandler()->doSave(doc, info);
  // A save dialog the user cancelled wrote nothing: callers that close after saving must stop.
  if (err == 0 && info.cancelled) return 1007;
  return err;
}

int HMDocMgr::saveAs(HMDoc* doc, QVNDPresetWrapper* preset, bool saveAsOption, bool secondOption) {
  // The module manager's Save As information: the save dialog with the format options.
  HMSaveInfo info = HMPluginMgr::sharedInstance()->getSaveAsSaveInfo(doc, preset, saveAsOption, secondOption);
  const int err = closeHandler()->doSave(doc, info);
  if (info.cancelled) return 1007;
  return err;
}

// Option 0 closes without saving, option 1 saves and then closes, and other values only return the
// answer of verifyWithUser.
bool HMDocMgr::close(HMCloseOption option) {
  HMDocCloseHandler* window = closeHandler();
  if (option == 0) {
    window->doClose();
    return true;
  }
  if (option != 1) return window->verifyWithUser();
  HMDoc* doc = fCurrent;
  HMSaveInfo info = createSaveInfo(doc);
  HMSettings* settings = HMSettings::sharedInstance();
  QString profileName = settings ? settings->docEditOptions().colorProfile : QString();
  // For this launch kind the host's colour space overrides the profile from the edit options; a
  // value outside 0 to 2 keeps that profile.
  if (HMHostConfig::sharedInstance()->launchedFromHost() == 2 && settings) {
    switch (settings->lightroomColorSpace()) {
      case 0:
        profileName = QStringLiteral("sRGB IEC61966-2.1");
        break;
      case 1:
        profileName = QStringLiteral("Adobe RGB (1998)");
        break;
      case 2:
        profileName = QStringLiteral("ProPhoto RGB");
        break;
      default:
        break;
    }
  }
  if (!profileName.isEmpty()) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(profileName));
    QVColorProfileRef profile = nullptr;
    const int err = QVColorProfileCreateWithName(name.get(), &profile);
    if (err == 0 && profile) {
      info.setDestColorProfile(profile);
      info.convertColorProfile = true;
      QVColorProfileRelease(profile);
    } else if (err != 1007) {
      HM_LAYERS_FAIL(err, "HMDocMgr::close() ");
    }
  }
  const int saved = window->doSave(doc, info);
  // The user's cancel of the save (its box or its dialog) keeps the document open with its work.
  if (saved == 1007 || info.cancelled) return false;
  window->doClose();
  return saved == 0;
}

bool HMDocMgr::closeAll(HMCloseOption option) {
  // The count is taken once. Were it read again in the loop while closing shrinks it, 4 documents
  // would end the loop after 2.
  const int k = count();
  for (int i = 0; i < k; ++i)
    if (!close(option)) return false;
  return true;
}

void HMDocMgr::closeMarkedDoc() {
  QList<HMDoc*> marked;
  for (HMDoc* doc : fDocs)
    if (doc->markedForClosing) marked << doc;
  // Closing may change fDocs, so the marked documents were collected first; doClose takes no
  // document, so each one is made current before it.
  for (HMDoc* doc : marked) {
    if (fCurrent != doc) setCurrent(doc, true);
    closeHandler()->doClose();
  }
}
