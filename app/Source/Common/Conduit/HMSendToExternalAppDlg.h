// Placeholder for the edit-options question: accepts with the options unchanged (logged as not
// built) unless a test sets its answer and the action it picks.
#pragma once

#include <QList>
#include <QString>

#include "KTZRunInfo.h"
#include "PendingSendToAnswer.h"

class HMDocEditOptions;

class HMSendToExternalAppDlg {
 public:
  static bool run(const QList<_KTZRunInfoPhoto>& photos, const QString& name, HMDocEditOptions& options);
  static PendingSendToAnswer answer;
  static int answerAction;  // -1 keeps the options' action
  static QString lastName;
};
