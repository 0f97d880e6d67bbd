// The edit controller's presets: a stored preset merged over the open document's target layer,
// or inserted as new effects, as one undo step; the open photo's settings saved as a new preset,
// one step too, or a stored preset overwritten with them; the adaptive presets rewritten into a
// dump folder.
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "HMConstants.h"
#include "KTZHost.h"
#include "KTZPresetBrowser.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCPasteSettingsDialog.h"
#include "PCScratchDoc.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCUndoCmdApplyPreset.h"
#include "QVCoreStackGroup.h"
#include "QVFileMgr.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDUndoCmdSaveSettings.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

int PCController::presetSettingsOfParts(int layer, int32_t parts, QByteArray& outBytes) const {
  // Only the kept parts go into the preset: merged over a scratch layer at its defaults.
  const int err = fDocCtrlr ? PCPresetPartsBytes(fDocCtrlr, layer, parts, outBytes) : 1016;
  PC_LOG_FAILURE(err);
  return err;
}

void PCController::savePhotoSettingsAsPreset() {
  QVNDService* service = QVNDService::sharedInstance();
  KTZUndoStack* history = undoStack();
  if (!fHost || !fDocCtrlr || !service || !history) return;
  const int layer = fDocCtrlr->targetLayerIndex() < 0 ? 0 : fDocCtrlr->targetLayerIndex();
  QWidget* parent = fHost->hostWindow() ? fHost->hostWindow() : QApplication::activeWindow();
  PCSavePresetDialog::Answer answer;
  if (!PCSavePresetDialog::ask(fDocCtrlr->availableSettings(layer), parent, askSavePreset, answer) ||
      answer.name.trimmed().isEmpty() || answer.parts <= 0)
    return;
  QByteArray bytes;
  if (presetSettingsOfParts(layer, answer.parts, bytes) != 0) return;
  // The user's presets stand in a category of their own, made the first time one is saved.
  static const QString kCategory = QStringLiteral("6f1c9e2a-4d3b-4a8e-b5c7-0e9d8f7a6b51");
  const QString pluginID = HMConstants::currentNDESettingsKey();
  QVNDPresetCategory* found = nullptr;
  PC_LOG_FAILURE(service->getCategoryCopy(QVNDPresetWrapper::kUsageFilterPreset, kCategory, pluginID, found));
  QVRef<QVNDPresetCategory> category(found);
  if (!category) {
    QVRef<QVNDPresetCategory> made(new QVNDPresetCategory());
    made->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
    made->setName(QCoreApplication::translate("PCController", "User Presets"));
    made->setUuid(kCategory);
    made->setVisibleToUser(true);
    made->setPluginIDs({pluginID});
    if (int err = service->saveCategory(made.get(), QString())) {
      PC_LOG_FAILURE(err);
      return;
    }
  }
  auto* command = new QVNDUndoCmdSaveSettings(answer.name.trimmed(), {pluginID}, kCategory, bytes, QString());
  // The preset's cell comes with the save and goes with its undo; a hover on the cell ends first.
  // The history is the module's, which lives as long as this controller.
  command->setStoreChanged([this] {
    if (KTZPresetBrowser* presets = fHost ? fHost->presetBrowser() : nullptr) presets->endHoverPreview(true);
    listPresets();
  });
  history->pushCommand(command);
}

void PCController::listPresets() {
  KTZPresetBrowser* presets = fHost ? fHost->presetBrowser() : nullptr;
  if (!presets) return;
  // Without any preset the tab says how one is made.
  const int listed = presets->reloadPresets();
  presets->setNoticeText(listed > 0 ? QString()
                                    : QCoreApplication::translate(
                                          "PCController",
                                          "No presets yet. Edit the photo, then choose Settings > Create Preset... to "
                                          "keep its settings as a preset."));
}

bool PCController::canApplyPreset() const {
  return fDocCtrlr && fDocCtrlr->targetLayer() && !fLoadingDoc && fMenusEnabled;
}

int PCController::applyPreset(const QString& presetID, bool insert) {
  if (!canApplyPreset() || presetID.isEmpty()) {
    PC_LOG_FAILURE(1006);
    return 1006;
  }
  waitBackgroundJobs();
  return pushPresetStep(new PCUndoCmdApplyPreset(fDocCtrlr, fDocCtrlr->targetLayerIndex(), presetID, insert));
}

int PCController::pushPresetStep(PCUndoCmdPresetBase* command) {
  command->redo();
  if (const int err = command->result()) {
    delete command;
    return err;
  }
  command->setSkipFirstRedo(true);
  undoStack()->pushCommand(command);
  return 0;
}

QString PCController::selectedPreset() const {
  KTZPresetBrowser* browser = fHost ? fHost->presetBrowser() : nullptr;
  return browser ? browser->selectedPreset() : QString();
}

int PCController::updateCurrentPreset(const QString& named) {
  const QString presetID = named.isEmpty() ? selectedPreset() : named;
  if (presetID.isEmpty() || !fDocCtrlr) {
    PC_LOG_FAILURE(1016);
    return 1016;
  }
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  if (!service) {
    PC_LOG_FAILURE(1063);
    return 1063;
  }
  QVNDPresetWrapper* fetched = nullptr;
  if (const int err = service->getPresetCopy(presetID, fetched)) {
    if (fetched) fetched->Release();
    if (err != 1007) PC_LOG_FAILURE(err);
    return err;
  }
  QVRef<QVNDPresetWrapper> preset(fetched);
  // A preset the service no longer has (deleted meanwhile) is not made again.
  if (!preset) {
    PC_LOG_FAILURE(1016);
    return 1016;
  }
  const int layer = fDocCtrlr->targetLayerIndex() < 0 ? 0 : fDocCtrlr->targetLayerIndex();
  QWidget* parent = fHost ? fHost->hostWindow() : QApplication::activeWindow();
  const int parts =
      PCPasteSettingsDialog::askParts(fDocCtrlr->availableSettings(layer), parent, askPasteParts, preset->name());
  if (parts <= 0) return 1007;
  // Only the kept parts go into the preset.
  QByteArray bytes;
  int err = presetSettingsOfParts(layer, parts, bytes);
  if (err != 0) return err;
  preset->setData(bytes);
  err = service->savePreset(preset.get(), true, QString());
  if (err != 0 && err != 1007) PC_LOG_FAILURE(err);
  return err;
}

namespace {

CFURLRef AdaptiveCreateFolderURL(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.constData()),
                                                 bytes.size(), true);
}

QString AdaptiveURLPath(CFURLRef url) {
  char buffer[4096];
  if (!url || !CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(buffer), sizeof(buffer)))
    return QString();
  return QFile::decodeName(buffer);
}

// A dump file's name for a preset: one legal name without NUL or a leading ".", free in folder.
QString AdaptiveDumpPath(const QString& folder, const QString& presetName) {
  QString name = presetName;
  name.remove(QChar(0));
  QVQtCF::Ref<CFStringRef> raw(QVQtCF::createString(name));
  QVQtCF::Ref<CFStringRef> legal(QVFileMgrCreateLegalFileName(raw.get()));
  name = legal ? QVQtCF::toQString(legal.get()).trimmed() : QString();
  while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
  if (name.isEmpty()) name = QStringLiteral("Preset");
  QVQtCF::Ref<CFURLRef> folderURL(AdaptiveCreateFolderURL(folder));
  QVQtCF::Ref<CFStringRef> fileName(QVQtCF::createString(name + QStringLiteral(".qvp")));
  QVQtCF::Ref<CFURLRef> free(QVFileMgrCreateUniquePathName(folderURL.get(), fileName.get(), true, nullptr, nullptr));
  return AdaptiveURLPath(free.get());
}

}  // namespace

int PCController::updateAdaptivePresets() {
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  if (!service) {
    PC_LOG_FAILURE(1063);
    return 1063;
  }
  const QString folder = QVQtPathUtils::getUserAppDataPath().path() + QStringLiteral("/preset_dump");
  if (!QDir().mkpath(folder) ||
      !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
    PC_LOG_FAILURE(1003);
    return 1003;
  }
  QVNDPresetCategory* found = nullptr;
  int err = service->getCategoryByNameCopy(QStringLiteral("User"), QStringLiteral("AI Adaptive Presets"), 2, found);
  QVRef<QVNDPresetCategory> adaptive(found);
  if (err != 0 || !adaptive) {
    err = err ? err : 1016;
    PC_LOG_FAILURE(err);
    return err;
  }
  QList<QVNDPresetCategory*> tree;
  err = service->categoryTreeCopy(adaptive->uuid(), tree);
  QList<QVRef<QVNDPresetCategory>> categories;
  for (QVNDPresetCategory* category : tree) categories.append(QVRef<QVNDPresetCategory>(category));
  for (int c = 0; err == 0 && c < categories.size(); ++c) {
    QList<QVNDPresetWrapper*> listed;
    err = service->presetsByCategoryCopy(categories[c].get(), true, listed);
    QList<QVRef<QVNDPresetWrapper>> presets;
    for (QVNDPresetWrapper* preset : listed) presets.append(QVRef<QVNDPresetWrapper>(preset));
    for (int p = 0; err == 0 && p < presets.size(); ++p) {
      QVNDPresetWrapper* preset = presets[p].get();
      // Read into a scratch layer and written again in this version's form. The stack keeps no
      // AI quick-mask matting of its own here, so nothing older is left to bring up to date.
      QVRef<PCStackDocCtrlr> scratch;
      if ((err = PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, {}, scratch)) != 0) break;
      QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(preset->data()));
      // A photo's settings load as such; every other kind of preset merges over the layer.
      const int usage = preset->usage() == QVNDPresetWrapper::kUsagePhotoSettings
                            ? QVNDPresetWrapper::kUsagePhotoSettings
                            : QVNDPresetWrapper::kUsageFilterPreset;
      if ((err = scratch->loadArchiveWithUsage(data.get(), usage)) != 0) break;
      CFDataRef made = nullptr;
      err = scratch->createPresetArchive(0, made);
      QVQtCF::Ref<CFDataRef> archive(made);
      if (err != 0) break;
      preset->setData(QVQtCF::toByteArray(archive.get()));
      preset->setModificationDate(QDateTime::currentDateTime());
      const QString path = AdaptiveDumpPath(folder, preset->name());
      err = path.isEmpty() ? 1005 : service->writePreset(preset, path, nullptr);
    }
  }
  PC_LOG_FAILURE(err);
  return err;
}
