// The preset service of a test: started over a settings database in the test's own home, and
// stopped and emptied again.
#pragma once

#include <QString>

#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "WidgetTestSupport.h"

namespace presettest {

// 0, or the service's code.
inline int StartPresetService() {
  QVNDService::sharedInstance()->resetForTesting();
  QVRef<QVNDServiceParams> params(new QVNDServiceParams());
  params->fDatastoreLocation = QVQtPath(QString::fromStdString(widgettest::HomePath()) + QStringLiteral("/NDService"));
  return QVNDService::sharedInstance()->initialize(params.get());
}

inline void StopPresetService() {
  QVNDService::shutdown();
  QVNDService::sharedInstance()->resetForTesting();
}

}  // namespace presettest
