// The learning hub's owner.
#include "HMLearningHub.h"

#include "HMLearningHubDialog.h"
#include "HMLearningHubPageRequest.h"
#include "IQVLearningHubToolbox.h"
#include "QVLog.h"

// Keeps one learning hub window and raises it when it is asked for again. A new request takes the
// toolbox's address through the acceptance and reachability tests before a dialog is built, and
// the dialog's run() makes the last check by requesting the page.
HMLearningHub* HMLearningHub::sharedInstance() {
  static HMLearningHub* hub = new HMLearningHub;
  return hub;
}

void HMLearningHub::showLearningHub(IQVLearningHubToolbox* toolbox) {
  ++showCount;
  if (mLearningHubDialog) {
    mLearningHubDialog->setWindowState(mLearningHubDialog->windowState() & ~Qt::WindowMinimized);
    mLearningHubDialog->activateWindow();
    mLearningHubDialog->raise();
    return;
  }
  lastUrl = QUrl();
  if (!toolbox)
    return;
  mLearningHubToolbox = toolbox;
  const QUrl url = toolbox->getLearningHubUrl();
  lastUrl = url;
  if (url.isEmpty())
    return;
  // The address comes from a setting others can edit: only https (or this machine) is used.
  if (!HMLearningHubPageRequest::isAccepted(url)) {
    QVLogWithParams(1, CFSTR("HMLearningHub"), 1059, CFSTR("showLearningHub() - Url not accepted"));
    return;
  }
  if (!toolbox->isUrlReachable(url.toString())) {
    QVLogWithParams(1, CFSTR("HMLearningHub"), 1059, CFSTR("showLearningHub() - Url not reachable"));
    return;
  }
  auto* dialog = new HMLearningHubDialog(this, nullptr);
  // Set before run(), which waits in a local event loop: a request arriving meanwhile finds this
  // dialog and does not build a second.
  mLearningHubDialog = dialog;
  if (!dialog->run(url)) {
    // run() failed before show(), so WA_DeleteOnClose does not come into play and the dialog is
    // deleted by hand.
    mLearningHubDialog = nullptr;
    delete dialog;
  }
}

// Cleared at close, because WA_DeleteOnClose deletes the dialog only later and a new request must
// not raise a closing window.
void HMLearningHub::dialogClosing() { mLearningHubDialog = nullptr; }

void HMLearningHub::shutdown() {
  HMLearningHub* hub = sharedInstance();
  if (hub->mLearningHubDialog)
    hub->mLearningHubDialog->close();
}
