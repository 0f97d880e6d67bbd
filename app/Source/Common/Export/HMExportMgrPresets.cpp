// The export presets in the preset service: their category, reading, saving, listing and
// deleting them, the catalogue's default preset, the previous settings and the format's
// extension.
#include "HMExportMgr.h"

#include <QCoreApplication>
#include <QUuid>

#include <algorithm>

#include "HMExportScriptTrust.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtPathUtils.h"

// These identifiers are written into the stored records and used to find them again. Changing the
// plugin ID or the category uuid would leave presets already saved outside the category that is
// searched here.
const QString HMExportMgr::kBrowseExportPresetType = QStringLiteral("export_style");
const QString HMExportMgr::kBrowseExportPresetPluginID = QStringLiteral("export.styles");
const QString HMExportMgr::kExportPresetName = QStringLiteral("Export");
// The service finds a category by its uuid: the export presets' one is fixed.
const QString HMExportMgr::kExportPresetCategoryUuid = QStringLiteral("export.styles.category");
const QString HMExportMgr::kExportFolder = QStringLiteral("Batch");

// Finds the category or creates it on first use. On success out is not null and carries a
// reference that the caller must release, which the callers here do by putting it in a QVRef. On
// an error out is null.
int HMExportMgr::getExportPresetCategoryCopy(QVNDPresetCategory*& out) {
  out = nullptr;
  // Held over both the search and the save, so that two threads cannot each find nothing and each
  // create the category.
  std::lock_guard<std::mutex> hold(fPresetMutex);
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  if (!service) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QVNDPresetCategory* found = nullptr;
  int err = service->getCategoryCopy(kExportPresetUsage, kExportPresetCategoryUuid, kBrowseExportPresetPluginID, found);
  if (err != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (found) {
    out = found;
    return 0;
  }
  QVRef<QVNDPresetCategory> made(new QVNDPresetCategory());
  made->setUsage(kExportPresetUsage);
  made->setUuid(kExportPresetCategoryUuid);
  made->setName(kExportPresetName);
  made->setPluginIDs({kBrowseExportPresetPluginID});
  // The menus list export presets themselves: the category is no pane's.
  made->setHidden(true);
  // Stored before it is handed out. If saving fails, the QVRef releases the new category and out
  // stays null.
  if ((err = service->saveCategory(made.get(), QString())) != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  out = made.Detach();
  return 0;
}

// There are three outcomes: an error code with out null, 0 with out null when no export preset has
// this uuid, and 0 with a preset whose reference the caller owns. A caller must therefore test out
// as well as the code.
int HMExportMgr::getPresetCopy(const std::string& uuid, HMExportParams2*& out) {
  out = nullptr;
  if (uuid.empty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  if (!service) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QVNDPresetWrapper* found = nullptr;
  int err = service->getPresetCopy(QString::fromStdString(uuid), found);
  // Taken over before the error is looked at, so the record is released on every way out.
  QVRef<QVNDPresetWrapper> preset(found);
  if (err != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  // Only the export category's presets are export presets.
  if (!preset || !preset->categories().contains(kExportPresetCategoryUuid)) return 0;
  QVRef<HMExportParams2> params(new HMExportParams2());
  if ((err = params->deserializeBytes(preset->data())) != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  // The uuid comes from the lookup and not from the parsed text. The dirty flag is cleared last,
  // so that a preset just read counts as unchanged.
  params->setPresetUuid(uuid);
  params->setDirty(false);
  out = params.Detach();
  return 0;
}

// Only after the service has accepted the record are outUuid, the preset's uuid and its dirty flag
// touched. A failed save leaves the preset as it was, still marked as changed if it was so before.
int HMExportMgr::saveExportPreset(HMExportParams2* params, std::string& outUuid) {
  if (!params) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // A preset is listed and chosen by its name: one of blanks alone would be a row without a name.
  if (params->name().trimmed().isEmpty()) {
    QVLogUTF8("Export: A preset without a name is not stored.\n");
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVNDPresetCategory* category = nullptr;
  int err = getExportPresetCategoryCopy(category);
  QVRef<QVNDPresetCategory> heldCategory(category);
  if (err != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  if (!service) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // A preset that already has a uuid keeps it; only a new one gets a fresh uuid.
  const QString uuid = params->presetUuid().empty() ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                    : QString::fromStdString(params->presetUuid());
  // The text is made before a new preset receives its uuid. That does no harm, because
  // getPresetCopy() and getPresets() set the uuid again from the record after parsing.
  QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(params->serializedBytes(), QString()));
  record->setUuid(uuid);
  record->setUsage(kExportPresetUsage);
  record->setFactory(false);
  record->setName(params->name());
  record->setVisibleToUser(true);
  record->setPluginIDs({kBrowseExportPresetPluginID});
  // Without this category getPresetCopy() would not accept the record as an export preset.
  record->setCategories({kExportPresetCategoryUuid});
  if ((err = service->savePreset(record.get(), true, QStringLiteral("HMExportMgr::saveExportPreset"))) != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  outUuid = uuid.toStdString();
  params->setPresetUuid(outUuid);
  params->setDirty(false);
  // This user made the preset here: its scripts run without a question.
  for (HMExportAction* action : params->finishActions())
    if (action->type() == HMExportAction::kRunScript && !action->data1().isEmpty())
      HMExportScriptTrust::trust(outUuid, action->data1());
  return 0;
}

// The uuid goes to the service without the category test that getPresetCopy() makes, so the caller
// has to pass one that belongs to an export preset.
int HMExportMgr::deletePreset(const std::string& uuid) {
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  if (!service) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  const int err = service->deletePreset(QString::fromStdString(uuid), true, QStringLiteral("HMExportMgr::deletePreset"));
  if (err != 0) QV_LOG_EVENT(err);
  return err;
}

// Adds to the list without clearing it, and the caller owns a reference to each added preset.
// Presets with an empty name are left out.
int HMExportMgr::getPresets(std::vector<HMExportParams2*>& presets) {
  if (fForcedPresets) {
    for (size_t i = 0; i < fForcedPresets->size(); ++i) {
      // The forced failure strikes partway: with an index of 2, the first two entries have been
      // dealt with before the code is returned. An index past the end returns the code after the
      // whole list.
      if (fForcedPresetsCode != 0 && i == fForcedPresetsFailAt) return fForcedPresetsCode;
      const Preset& preset = (*fForcedPresets)[i];
      if (preset.name.isEmpty()) continue;
      auto* made = new HMExportParams2();
      made->setName(preset.name);
      made->setPresetUuid(preset.presetID);
      made->setDirty(false);
      presets.push_back(made);
    }
    return fForcedPresetsCode;
  }
  QVNDPresetCategory* category = nullptr;
  int err = getExportPresetCategoryCopy(category);
  QVRef<QVNDPresetCategory> heldCategory(category);
  if (err != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (!category) return 0;
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  QList<QVNDPresetWrapper*> stored;
  if (!service || (err = service->presetsByCategoryCopy(category, false, stored)) != 0) {
    // A missing service ends the condition before err is assigned, so err would still be 0 and
    // look like success.
    if (!service) err = 1026;
    QV_LOG_EVENT(err);
    return err;
  }
  err = 0;
  for (QVNDPresetWrapper* found : stored) {
    // Takes over the reference at the top of the loop, so that an unnamed preset that is skipped
    // is released too.
    QVRef<QVNDPresetWrapper> preset(found);
    if (preset->name().isEmpty()) continue;
    QVRef<HMExportParams2> params(new HMExportParams2());
    err = params->deserializeBytes(preset->data());
    // A preset whose text does not parse is still listed by its name: running it answers the
    // parse failure before any file is written.
    params->setName(preset->name());
    params->setPresetUuid(preset->uuid().toStdString());
    params->setDirty(false);
    presets.push_back(params.Detach());
  }
  return err;
}

// Returns null when the catalogue is not running, else a preset whose reference the caller owns. A
// newly made default is not stored here.
HMExportParams2* HMExportMgr::createDefault() {
  const HMDocEditOptions options = HMSettings::sharedInstance()->docEditOptions();
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  if (!catalogue) return nullptr;
  // The catalogue's database identifier is part of the uuid, so each catalogue has its own default
  // preset.
  const std::string uuid = QStringLiteral("Export.Default.%1").arg(catalogue->getDatabaseGuid()).toStdString();
  HMExportParams2* params = nullptr;
  // A read error is logged but does not stop the work: getPresetCopy() then leaves params null,
  // and a new default is made below.
  if (int err = getPresetCopy(uuid, params)) QV_LOG_EVENT(err);
  if (!params) {
    // A new record's own format and quality (JPEG, 90): the document edit options' format is the
    // one of copies made for editing (a 16-bit Photoshop file), not of an export.
    params = new HMExportParams2();
    params->setPresetUuid(uuid);
    params->setColorProfileName(options.colorProfile);
  }
  params->setIsDefault(true);
  return params;
}

// The result tells whether there is any preset to start from; background is set in either case.
// Forced values, when present, replace the settings entirely.
bool HMExportMgr::previousSettings(std::vector<std::string>& presetIDs, bool& background) const {
  if (fForcedPrevious) {
    presetIDs = fForcedPrevious->first;
    background = fForcedPrevious->second;
    return !presetIDs.empty();
  }
  HMSettings* settings = HMSettings::sharedInstance();
  presetIDs = settings->exportDialogEnabledPresets();
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  // The person's choice counts only if the host supports background export. Without a host
  // configuration it is false.
  background = config && config->supportsBackgroundExport() && settings->exportInBackground();
  const std::string last = settings->exportDialogLastPreset();
  // The last used preset is added only if it is not yet listed: A, B with last C gives A, B, C,
  // while last B leaves A, B.
  if (!last.empty() && std::find(presetIDs.begin(), presetIDs.end(), last) == presetIDs.end()) presetIDs.push_back(last);
  return !presetIDs.empty();
}

// An unknown type gives an empty string, without a dot in any case; callers add the dot
// themselves, as ExportPresetNameProblem() does. The same numbers select the size ratios in
// estimateFileSizeAt().
QString HMExportMgr::extensionFromFileType(int fileType) {
  switch (fileType) {
    case 2: return QStringLiteral("jpg");
    case 3: return QStringLiteral("tif");
    case 4: return QStringLiteral("psd");
    case 7: return QStringLiteral("psb");
    case 8: return QStringLiteral("png");
    case 9: return QStringLiteral("dng");
    case 10: return QStringLiteral("QVPhoto");
    case 11: return QStringLiteral("heic");
    default: return QString();
  }
}

// Whatever the caller had in out is replaced before the folder name is added.
void HMExportMgr::createExportPresetStoragePath(QVQtPath& out) {
  out = QVQtPathUtils::getUserAppDataPath();
  out.append(kExportFolder, true);
}
