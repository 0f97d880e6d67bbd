// The edit controller's settings road: copy of the open photo's settings, paste (of the copy or of
// the photo saved last) and sync onto it and the filmstrip's selection, and its quarter turns in memory; each change
// one undo step.
#include <QApplication>
#include <QGuiApplication>

#include "HMCopyPasteBuffer.h"
#include "HMSettings.h"
#include "KTZHost.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCNDProgressProvider.h"
#include "PCPasteSettingsDialog.h"
#include "PCScratchDoc.h"
#include "PCStackDocCtrlr.h"
#include "PCUndoCmdPaste.h"
#include "PCUndoCmdRotate.h"
#include "QVCoreStackSettingsFlags.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"

namespace {
// The catalogue identifiers of the filmstrip's selection (none without a filmstrip).
QStringList SelectedGuids(KTZHost* host) {
  KTZFilmstrip* strip = host ? host->filmstrip() : nullptr;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  // Without a strip or a catalogue the list is empty, and the callers treat that differently: both
  // pastes still push their command, which also carries the open document, while sync stops with
  // 1016.
  if (!strip || !catalogue) return {};
  QVExploreKey primary;
  QList<QVExploreKey> keys;
  strip->selectionKeys(primary, keys);
  QStringList guids;
  const int err = catalogue->guidsForKeys(keys, &guids);
  // A failed lookup is only logged. The list is returned as the call left it, so callers have to
  // cope with an empty one.
  PC_LOG_FAILURE(err);
  return guids;
}
// With no host, the parent is whichever window is active. Qt gives null when none is, and the
// dialog or progress display then has no parent.
QWidget* PasteParent(KTZHost* host) { return host ? host->hostWindow() : QApplication::activeWindow(); }
}  // namespace

bool PCController::canPastePhotoSettings() const {
  HMCopyPasteBuffer* buffer = HMCopyPasteBuffer::sharedInstance();
  return buffer && buffer->hasCopy();
}

void PCController::copyPhotoSettings() {
  // Comes before the archive is made, so anything that ending a session changes in the document is
  // part of the copy.
  endToolSessions();
  QVRef<HMCopyPasteBuffer> buffer(HMCopyPasteBuffer::sharedInstanceAddRef());
  if (!buffer) {
    PC_LOG_FAILURE(1002);
    return;
  }
  if (!fDocCtrlr) return;
  CFDataRef blob = nullptr;
  // A negative target index falls back to the first layer: -1 reads layer 0, while 2 reads layer
  // 2. Paste and sync use the same rule.
  const int err =
      fDocCtrlr->createPresetArchive(fDocCtrlr->targetLayerIndex() < 0 ? 0 : fDocCtrlr->targetLayerIndex(), blob);
  // Takes over the new blob before err is looked at, so the failure return and the normal end both
  // release it.
  QVQtCF::Ref<CFDataRef> held(blob);
  // A failure keeps the buffer's earlier copy.
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return;
  }
  buffer->setCopyOfSettings(blob);
}

void PCController::pastePhotoSettings() {
  endToolSessions();
  QVQtCF::Ref<CFDataRef> copy(HMCopyPasteBuffer::copyOfSharedSettings(nullptr));
  if (!copy) return;
  if (!fDocCtrlr) return;
  // The copied bytes are loaded into a scratch document just to learn which parts they hold. The
  // open photo stays untouched until the command is pushed.
  QVRef<PCStackDocCtrlr> scratch;
  if (int err = PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, QVQtCF::toByteArray(copy.get()), scratch)) {
    PC_LOG_FAILURE(err);
    return;
  }
  const int32_t available = scratch->availableSettings(0);
  const int parts = PCPasteSettingsDialog::askParts(available, PasteParent(fHost), askPasteParts);
  // Zero or less means there is nothing to paste. Returning before the push leaves the undo
  // history as it was.
  if (parts <= 0) return;
  const int layer = fDocCtrlr->targetLayerIndex() < 0 ? 0 : fDocCtrlr->targetLayerIndex();
  // The open photo, when it is among them, is changed in memory and in its stored settings.
  const QStringList photos = SelectedGuids(fHost);
  undoStack()->pushCommand(new PCUndoCmdPaste(copy.get(), true, parts, fDocCtrlr, layer, photos,
                                              new PCNDProgressProvider(PasteParent(fHost)), {}));
}

bool PCController::canPastePreviousPhotoSettings() const {
  QVNDService* service = QVNDService::sharedInstance();
  const QString id = QString::fromStdString(HMSettings::sharedInstance()->getLastPhotoSetting());
  if (!service || id.isEmpty()) return false;
  // An identifier in the settings is not enough: the record itself is fetched, and one that is
  // absent or has no data gives false. The paste repeats these checks, so it does not depend on
  // this having been called.
  QVNDPresetWrapper* found = nullptr;
  const int err = service->getPhotoSettingCopyByUuid(id, found);
  QVRef<QVNDPresetWrapper> record(found);
  PC_LOG_FAILURE(err);
  return record && !record->data().isEmpty();
}

// Has two routes. Without Shift the stored record goes to the command as it is, with all parts and
// merge off. With Shift the user picks the parts, the data is archived anew from a scratch
// document, and merge is on.
void PCController::pastePhotoSettingsFromPrevious() {
  // Read once, first: Shift held asks which parts.
  const bool ask = isShiftHeld ? isShiftHeld() : (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
  const QString id = QString::fromStdString(HMSettings::sharedInstance()->getLastPhotoSetting());
  QVNDService* service = QVNDService::sharedInstance();
  if (id.isEmpty() || !service || !fDocCtrlr) return;
  QVNDPresetWrapper* found = nullptr;
  const int err = service->getPhotoSettingCopyByUuid(id, found);
  QVRef<QVNDPresetWrapper> record(found);
  PC_LOG_FAILURE(err);
  if (!record || record->data().isEmpty()) return;
  const QStringList photos = SelectedGuids(fHost);
  // Owns the bytes for the route without Shift. The other route swaps in its own archive below,
  // and whichever is held stays alive until after the push.
  QVQtCF::Ref<CFDataRef> blob(QVQtCF::createData(record->data()));
  bool merge = false;
  int parts = kQVSettingsAll;
  if (ask) {
    QVRef<PCStackDocCtrlr> scratch;
    if (int made = PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, record->data(), scratch)) {
      PC_LOG_FAILURE(made);
      return;
    }
    parts = PCPasteSettingsDialog::askParts(scratch->availableSettings(0), PasteParent(fHost), askPasteParts);
    if (parts <= 0) return;
    CFDataRef chosen = nullptr;
    if (int made = scratch->createPresetArchive(0, chosen)) {
      PC_LOG_FAILURE(made);
      return;
    }
    // Releases the stored bytes and takes ownership of the scratch archive.
    blob.reset(chosen);
    merge = true;
  }
  const int layer = fDocCtrlr->targetLayerIndex() < 0 ? 0 : fDocCtrlr->targetLayerIndex();
  KTZUndoStack* history = undoStack();
  history->pushCommand(new PCUndoCmdPaste(blob.get(), merge, parts, fDocCtrlr, layer, photos,
                                          new PCNDProgressProvider(PasteParent(fHost)), {}));
}

void PCController::syncPhotoSettingsImpl(bool all) {
  endToolSessions();
  if (!fDocCtrlr) return;
  const int layer = fDocCtrlr->targetLayerIndex() < 0 ? 0 : fDocCtrlr->targetLayerIndex();
  const QStringList photos = SelectedGuids(fHost);
  // Sync needs at least one selected photo, and this is checked before the dialog so that nobody
  // picks parts for nothing.
  if (photos.isEmpty()) {
    PC_LOG_FAILURE(1016);
    return;
  }
  int parts = kQVSettingsAll;
  if (!all) {
    // The open document can report its own parts, so no scratch document is needed here.
    parts = PCPasteSettingsDialog::askParts(fDocCtrlr->availableSettings(layer), PasteParent(fHost), askPasteParts);
    if (parts <= 0) return;
  }
  CFDataRef blob = nullptr;
  // The archive is of the whole layer even when some parts were picked. The choice travels
  // separately, as the parts value and the merge flag, which is on only when the user was asked.
  const int err = fDocCtrlr->createPresetArchive(layer, blob);
  QVQtCF::Ref<CFDataRef> held(blob);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return;
  }
  // Sync all sends every part in sync mode, as one step, without asking.
  undoStack()->pushCommand(
      new PCUndoCmdPaste(blob, !all, parts, nullptr, 0, photos, new PCNDProgressProvider(PasteParent(fHost)), {}));
}

// Turns just the open document: unlike paste and sync, the filmstrip's selection is not read. The
// command gets its document and direction before it is pushed.
void PCController::rotate90CW() {
  endToolSessions();
  if (!fDocCtrlr) return;
  auto* command = new PCUndoCmdRotate();
  command->initialize(fDocCtrlr, QVCoreRotateDirection(2));
  KTZUndoStack* history = undoStack();
  history->pushCommand(command);
}

void PCController::rotate90CCW() {
  endToolSessions();
  if (!fDocCtrlr) return;
  auto* command = new PCUndoCmdRotate();
  // The opposite turn has its own direction value, 3 against 2 for clockwise, so it is one undo
  // step and not three clockwise ones.
  command->initialize(fDocCtrlr, QVCoreRotateDirection(3));
  KTZUndoStack* history = undoStack();
  history->pushCommand(command);
}
