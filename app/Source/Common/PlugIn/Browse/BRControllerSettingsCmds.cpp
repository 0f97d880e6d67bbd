// The browse controller's photo-settings commands: rotate, copy, paste and sync, resets; each
// pushes one command of the edit module's settings commands on the browse history.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>

#include "BRController.h"
#include "BRGridController.h"
#include "BRPlugin.h"
#include "BRRotateViews.h"
#include "GDPhotoSettingsCache.h"
#include "GDUndoCmdRotate.h"
#include "HMConstants.h"
#include "HMCopyPasteBuffer.h"
#include "HMUndoCmdCreateVersion.h"
#include "HMUtils.h"
#include "KTZUndoStack.h"
#include "PCNDProgressProvider.h"
#include "PCPasteSettingsDialog.h"
#include "PCScratchDoc.h"
#include "PCUndoCmdPaste.h"
#include "PCUndoCmdResetPhotoSettings.h"
#include "PCUndoCmdRotate.h"
#include "QVCoreStackSettingsFlags.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "ZarvoProgressMgr.h"

std::function<int(int)> BRController::sPasteDialogHook;

namespace {
// The parts the user chose of those a copy holds; -1 when cancelled.
int AskParts(int32_t available) {
  return PCPasteSettingsDialog::askParts(available, QApplication::activeWindow(), BRController::sPasteDialogHook);
}

// The parts of an archive that hold edits.
int32_t ArchiveParts(CFDataRef archive) { return BRController::archiveEditParts(QVQtCF::toByteArray(archive)); }

IQVNDProgressProvider* NewProgressProvider() { return new PCNDProgressProvider(QApplication::activeWindow()); }
}  // namespace

int32_t BRController::archiveEditParts(const QByteArray& archive) {
  QVRef<PCStackDocCtrlr> scratch;
  if (PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, archive, scratch) != 0) return 0;
  return scratch->availableSettings(0);
}

std::function<void()> BRController::settingsCompletion(const QStringList& guids) {
  // Runs on the command's thread: the cells are refreshed on the user-interface thread.
  QPointer<BRController> self(this);
  return [self, guids] {
    if (self)
      QMetaObject::invokeMethod(self.data(), "updateOnUpdatePhotoSettings", Qt::QueuedConnection,
                                Q_ARG(QStringList, guids));
  };
}

int BRController::rotate(const QList<QVExploreKey>& keys, QVCoreRotateDirection direction) {
  if (keys.isEmpty() || !mExploreService) return 0;
  auto* command = new PCUndoCmdRotate();
  const int err = command->initialize(new BRRotateViews(this), keys, direction);
  if (err != 0 || ZarvoProgressMgr::sharedInstance()->progressRunning()) {
    if (err != 0 && err != 1056) QV_LOG_EVENT(err);
    delete command;
    return err;
  }
  BRPlugin* module = BRPlugin::sharedInstance();
  // The resize settings stored for the photos (their crop, tiles and wrap) turn with them, in the
  // same step.
  QList<QVExploreKey> resized;
  GDPhotoSettingsCache* cache = GDPhotoSettingsCache::sharedInstance();
  for (const QVExploreKey& key : keys) {
    QString guid;
    CFDataRef data = nullptr;
    if (mExploreService->guidForKey(key, &guid) == 0) cache->settingForPhotoCopy(guid, data);
    if (data) {
      resized.append(key);
      CFRelease(data);
    }
  }
  GDUndoCmdRotate* turn = nullptr;
  if (!resized.isEmpty()) {
    turn = new GDUndoCmdRotate();
    if (turn->initialize(resized, direction) != 0) {
      delete turn;
      turn = nullptr;
    }
  }
  if (turn) module->undoStack()->beginMacro(command->text().isEmpty() ? tr("Rotate") : command->text());
  module->pushUndoAction(command);
  // A first run that failed was put back whole: nothing of it stays to undo.
  const int result = command->result();
  if (turn) {
    if (result == 0)
      module->pushUndoAction(turn);
    else
      delete turn;
    module->undoStack()->endMacro();
  }
  if (result != 0) module->undoStack()->clear();
  return result;
}

bool BRController::canPastePhotoSettings() const {
  HMCopyPasteBuffer* buffer = HMCopyPasteBuffer::sharedInstance();
  return buffer && buffer->hasCopy();
}

int BRController::copyPhotoSettings() {
  if (!mExploreService) return 1063;
  QVRef<HMCopyPasteBuffer> buffer(HMCopyPasteBuffer::sharedInstanceAddRef());
  if (!buffer) {
    QV_LOG_EVENT(1002);
    return 0;
  }
  const QVExploreKey most = mostSelectedKey();
  QVNDService* service = QVNDService::sharedInstance();
  if (!most.isValid() || !service) {
    QV_LOG_EVENT(1016);
    return 0;
  }
  QString guid;
  int err = mExploreService->guidForKey(most, &guid);
  if (err != 0) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  QVNDPresetWrapper* record = nullptr;
  err = service->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), true, record);
  QVRef<QVNDPresetWrapper> held(record);
  if (err != 0 || !record || record->data().isEmpty()) {
    QV_LOG_EVENT(1016);
    return err ? err : 1016;
  }
  QVQtCF::Ref<CFDataRef> archive(QVQtCF::createData(record->data()));
  buffer->setCopyOfSettings(archive.get());
  return 0;
}

int BRController::updateOnUpdatePhotoSettings(const QStringList& guids) {
  if (!mExploreService) return 1063;
  for (const QString& guid : guids) {
    QVExploreKey key;
    if (mExploreService->keyForGuid(guid, &key) != 0 || !key.isValid()) continue;
    // A picture handed in by the edit module (its Done) showed the settings of then: the new
    // settings are the photo's look now, so that picture goes before the cell asks for one.
    dropPictureSetByHand(key);
    // The cell's picture is made again with the photo's new settings, and its badges follow them.
    invalidatePreviewImpl(key, true, true, true);
    if (mGridController) mGridController->scheduleBrowserItemMetaDataUpdate(key);
  }
  // The preset browser previews over the photo's new settings.
  updatePresetBrowserThumb(false);
  return 0;
}

void BRController::pastePhotoSettings() {
  QVQtCF::Ref<CFDataRef> copy(HMCopyPasteBuffer::copyOfSharedSettings(nullptr));
  if (!copy) return;
  const QStringList targets = getSelectedPhotoGuids();
  if (targets.isEmpty()) return;
  const int parts = AskParts(ArchiveParts(copy.get()));
  if (parts <= 0) return;
  BRPlugin::sharedInstance()->pushUndoAction(new PCUndoCmdPaste(copy.get(), true, parts, nullptr, 0, targets,
                                                                NewProgressProvider(), settingsCompletion(targets)));
}

void BRController::syncPhotoSettingsImpl(bool all) {
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) {
    QV_LOG_EVENT(1016);
    return;
  }
  if (!mExploreService || !mGridController) return;
  const QVExploreKey most = mostSelectedKey();
  QString mostGuid;
  if (!most.isValid() || mExploreService->guidForKey(most, &mostGuid) != 0) return;
  QStringList targets = getSelectedPhotoGuids();
  targets.removeAll(mostGuid);
  if (targets.isEmpty()) return;
  QVNDPresetWrapper* record = nullptr;
  service->getSettingForPhotoCopy(mostGuid, HMConstants::currentNDESettingsKey(), true, record);
  QVRef<QVNDPresetWrapper> held(record);
  if (!record || record->data().isEmpty()) {
    QV_LOG_EVENT(1016);
    return;
  }
  QVQtCF::Ref<CFDataRef> archive(QVQtCF::createData(record->data()));
  // Sync all sends every part without asking.
  int parts = kQVSettingsAll;
  if (!all && (parts = AskParts(ArchiveParts(archive.get()))) <= 0) return;
  BRPlugin::sharedInstance()->pushUndoAction(new PCUndoCmdPaste(archive.get(), !all, parts, nullptr, 0, targets,
                                                                NewProgressProvider(), settingsCompletion(targets)));
}

void BRController::resetPhotoSettings(int type) {
  const QStringList targets = getSelectedGuidsForView(false, false);
  if (targets.isEmpty()) return;
  if (type == kPCResetAll) {
    if (!HMUtils::allowResetAllPhotoSettingsEdit()) return;
    if (QGuiApplication::keyboardModifiers() & Qt::AltModifier) type = kPCResetRemoveAll;
  }
  BRPlugin::sharedInstance()->pushUndoAction(new PCUndoCmdResetPhotoSettings(
      PCUndoCmdResetPhotoSettingsType(type), nullptr, targets, NewProgressProvider(), settingsCompletion(targets)));
}

void BRController::resetPreset(const QStringList& guids) {
  if (guids.isEmpty() || !HMUtils::allowResetAllPhotoSettingsEdit()) return;
  auto* command = new PCUndoCmdResetPhotoSettings(kPCResetRemoveAll, nullptr, guids, NewProgressProvider(),
                                                  settingsCompletion(guids));
  resetProcessingErrors(guids);
  BRPlugin::sharedInstance()->pushUndoAction(command);
}

void BRController::createPhotoVersionFromBrowse() {
  const QList<QVExploreKey> keys = getSelectedKeysForView(false, false);
  if (keys.isEmpty()) return;
  // The versions join their photos' folders; the album shown is not passed yet (the view
  // location names no album key in this build).
  QPointer<BRController> self(this);
  auto* command = new HMUndoCmdCreateVersion(keys, {}, QVExploreKey(), NewProgressProvider(), [self] {
    if (self) QMetaObject::invokeMethod(self.data(), "onNeedsRefreshView", Qt::QueuedConnection);
  });
  if (!command->preflight(QApplication::activeWindow())) {
    delete command;
    return;
  }
  BRPlugin::sharedInstance()->pushUndoAction(command);
}
