// Placeholder for the add-as-layer question: accepts with the options unchanged (logged as not
// built) unless a test sets its answer and the action it picks.
#pragma once

#include <QList>
#include <QString>

#include "KTZRunInfo.h"
#include "PendingSendToAnswer.h"

class HMDocEditOptions;

class HMSendToAddAsLayerDlg {
 public:
  static bool run(const QList<_KTZRunInfoPhoto>& photos, const QString& pluginID, bool otherDocsOpen,
                  HMDocEditOptions& options);
  static PendingSendToAnswer answer;
  static bool lastOtherDocsOpen;
};
