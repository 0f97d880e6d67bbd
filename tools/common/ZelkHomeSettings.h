// The settings-and-presets service of the home (ZELK_HOME's when set), started on the settings
// database the program's launch opens, with the edition's settings key, for the tools that read
// or write photos' settings records.
#pragma once

#include "HMConstants.h"
#include "HMMainWindow.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVPreviewSettingsRender.h"
#include "QVPreviewSvc.h"

namespace zelktools {

// Starts the service on the home's settings database (the edition must be set up first) and
// lets the preview service show edited photos; 0 or the service's code.
inline int OpenHomeSettingsService() {
  QVRef<QVNDServiceParams> params(new QVNDServiceParams());
  params->fDatastoreLocation = HMMainWindow::ndDatastoreLocation();
  QVPreviewSvc::sCurrentSettingsKey = HMConstants::currentNDESettingsKey();
  QVPreviewSettingsRender::install();
  return QVNDService::sharedInstance()->initialize(params.get());
}

}  // namespace zelktools
