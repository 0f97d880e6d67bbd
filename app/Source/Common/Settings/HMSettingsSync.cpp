// The cloud sync and keyword-AI preferences of the settings object (direct keys), and the
// folder for intermediate files that saving and merging use from worker threads.
#include "HMSettings.h"
#include "HMSettingsDirect.h"
#include "QVProcess.h"
#include "QVQtTemporaryDir.h"

HM_SETTINGS_SYNC_DIRECT_KEYS(HM_DEFINE_DIRECT)
HM_SETTINGS_KEYWORD_AI_DIRECT_KEYS(HM_DEFINE_DIRECT)

QVQtPath HMSettings::intermediateFileTempFolder() const {
  if (!QVProcessGetSandboxed()) return browseDefaultPhotoLocation();
  // Made once, also when several workers ask first together; read-only afterwards.
  std::call_once(fIntermediateFolderOnce, [this] { fIntermediateFolder = std::make_unique<QVQtTemporaryDir>(); });
  return fIntermediateFolder->getTemporaryPath();
}
