// Placeholder for the plain send-to preparation: accepts with the options unchanged (logged as
// not built) unless a test sets its answer.
#pragma once

#include <QList>
#include <QString>

#include "KTZRunInfo.h"
#include "PendingSendToAnswer.h"

class HMDocEditOptions;

class HMSendTo {
 public:
  static bool run(const QList<_KTZRunInfoPhoto>& photos, const QString& pluginID, HMDocEditOptions& options);
  static PendingSendToAnswer answer;
};
