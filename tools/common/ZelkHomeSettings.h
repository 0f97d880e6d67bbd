// The settings-and-presets service of the home (ZELK_HOME's when set), started on the settings
// database the program's launch opens, with the edition's settings key, for the tools that read
// or write photos' settings records.
#pragma once

#include <QFile>

#include <cstdio>

#include "HMConstants.h"
#include "HMMainWindow.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVPreviewSettingsRender.h"
#include "QVPreviewSvc.h"

namespace zelktools {

// Starts the service on the home's settings database (the edition must be set up first) and
// lets the preview service show edited photos; 0 or the service's code. A damaged database the
// start set aside is told on standard error, once: how many photos' edits were kept and where the
// damaged copy lies.
inline int OpenHomeSettingsService() {
  QVRef<QVNDServiceParams> params(new QVNDServiceParams());
  params->fDatastoreLocation = HMMainWindow::ndDatastoreLocation();
  QVPreviewSvc::sCurrentSettingsKey = HMConstants::currentNDESettingsKey();
  QVPreviewSettingsRender::install();
  const int rc = QVNDService::sharedInstance()->initialize(params.get());
  const QVNDSettingsStore::Recovery found = QVNDService::sharedInstance()->storeRecovery();
  if (rc == 0 && found.recovered && found.inMemory)
    std::fprintf(stderr, "settings: the edit settings database %s cannot be used (%s): %lld photos' edits were read into "
                 "memory, and this run's edits are not kept\n", QFile::encodeName(found.keptAt).constData(),
                 found.why.toUtf8().constData(), static_cast<long long>(found.photos));
  else if (rc == 0 && found.recovered && found.notAFile)
    std::fprintf(stderr, "settings: the edit settings database could not be opened (%s); it is kept, unread, as %s, "
                 "and a new one was made\n", found.why.toUtf8().constData(), QFile::encodeName(found.keptAt).constData());
  else if (rc == 0 && found.recovered)
    std::fprintf(stderr,
                 "settings: the edit settings database was damaged (%s): %lld photos' edits were kept; the damaged "
                 "copy is kept as %s\n",
                 found.why.toUtf8().constData(), static_cast<long long>(found.photos),
                 QFile::encodeName(found.keptAt).constData());
  return rc;
}

}  // namespace zelktools
