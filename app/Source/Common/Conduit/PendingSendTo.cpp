// The send-to placeholders: one log line each call, the set answer.
#include "HMDocEditOptions.h"
#include "HMSendTo.h"
#include "HMSendToAddAsLayerDlg.h"
#include "HMSendToExternalAppDlg.h"
#include "QVLog.h"

// Answers the three send-to questions without showing a dialog: each run counts its call in its
// own class's answer, logs one line and returns accept, which starts out true. These statics keep
// their values between calls, so an answer once set holds until it is set again.
PendingSendToAnswer HMSendTo::answer;
PendingSendToAnswer HMSendToAddAsLayerDlg::answer;
bool HMSendToAddAsLayerDlg::lastOtherDocsOpen = false;
PendingSendToAnswer HMSendToExternalAppDlg::answer;
// Negative means the options' action is left as it is.
int HMSendToExternalAppDlg::answerAction = -1;
QString HMSendToExternalAppDlg::lastName;

bool HMSendTo::run(const QList<_KTZRunInfoPhoto>& photos, const QString& pluginID, HMDocEditOptions& options) {
  (void)photos;
  (void)pluginID;
  (void)options;
  ++answer.calls;
  QVLogWithParams(1, CFSTR("HMSendTo"), 0, CFSTR("HMSendTo not built"));
  return answer.accept;
}

bool HMSendToAddAsLayerDlg::run(const QList<_KTZRunInfoPhoto>& photos, const QString& pluginID, bool otherDocsOpen,
                                HMDocEditOptions& options) {
  (void)photos;
  (void)pluginID;
  (void)options;
  ++answer.calls;
  lastOtherDocsOpen = otherDocsOpen;
  QVLogWithParams(1, CFSTR("HMSendTo"), 0, CFSTR("HMSendToAddAsLayerDlg not built"));
  return answer.accept;
}

bool HMSendToExternalAppDlg::run(const QList<_KTZRunInfoPhoto>& photos, const QString& name,
                                 HMDocEditOptions& options) {
  (void)photos;
  ++answer.calls;
  lastName = name;
  QVLogWithParams(1, CFSTR("HMSendTo"), 0, CFSTR("HMSendToExternalAppDlg not built"));
  // With accept true and answerAction 1 the caller finds action 1; a refused run never writes to
  // the options.
  if (answer.accept && answerAction >= 0) options.action = answerAction;
  return answer.accept;
}
