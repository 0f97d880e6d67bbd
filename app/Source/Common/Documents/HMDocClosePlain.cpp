// Closing and saving without the window's tabs and dialogs.
#include "HMDocClosePlain.h"

#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMSaveInfo.h"
#include "HMUtils.h"

void HMDocClosePlain::doClose() {
  HMDocMgr* manager = HMDocMgr::sharedInstance();
  HMDoc* doc = manager->current();
  if (!doc) return;
  HMDoc* next = manager->previousOpenDoc();
  manager->removeDoc(doc, next == nullptr);
  if (next) manager->setCurrent(next, true);
}

int HMDocClosePlain::doSave(HMDoc* doc, HMSaveInfo& saveInfo) {
  if (!doc) return 1005;
  // Without the window's save dialog an untitled document has nowhere to go.
  if (saveInfo.askForLocation) return 1005;
  QVQtPath path = doc->docPath();
  return HMDocMgr::sharedInstance()->saveDoc(HMUtils::mainHostWindow(), doc, path, saveInfo);
}

bool HMDocClosePlain::verifyWithUser() { return HMUtils::mainWindowVerifyWithUser(); }
