// The resize module's controller: copying, pasting and resetting a photo's settings, and the
// resize presets of the preset service, each change one undo step.
#include <QCoreApplication>

#include <algorithm>

#include "GDController.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackBundleFilmGrain.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleSharpening.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "GDStackSettings.h"
#include "GDUndoCmdPaste.h"
#include "HMConstants.h"
#include "HMCopyPasteBuffer.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVLog.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDUndoCmdSaveSettings.h"
#include "QVNDService.h"
#include "QVQtCF.h"

namespace {
// The category the module's own presets are saved in.
const char* const kGDControllerPresetCategory = "com.tesquali.ktz.resize.presets";

// A settings stack over an archive (null when it does not read as resize settings).
QVRef<GDStackCtrlr> GDControllerPresetsStack(CFDataRef data) {
  // The size limit is applied before any parsing, and null is ruled out before the length is asked
  // for.
  if (!data || CFDataGetLength(data) > GDStackSettings::kMaxArchiveBytes) return QVRef<GDStackCtrlr>();
  if (GDStackCtrlr::registerKinds() != 0) return QVRef<GDStackCtrlr>();
  CFDictionaryRef info = nullptr;
  bool modelForm = false;
  const int read = GDStackSettings::readArchive(data, &info, &modelForm);
  // The earlier form, which holds only a size and which makeStack still accepts, is refused here:
  // a paste or preset must carry the model's form with the resize group in it.
  const bool resize = read == 0 && info && modelForm && GDStackSettings::holdsResizeGroup(info);
  // The verdict is already held in a bool, so the dictionary can be released once for both
  // outcomes, even if a failed read handed one back.
  if (info) CFRelease(info);
  if (!resize) return QVRef<GDStackCtrlr>();
  QVRef<GDStackCtrlr> stack(new GDStackCtrlr());
  if (stack->configureModel() != 0 || stack->loadArchive(data) != 0) return QVRef<GDStackCtrlr>();
  return stack;
}
}  // namespace

// The test is a full load into a temporary stack, so an archive that passes has been read by the
// same path pasteSettings uses.
bool GDController::isResizeArchive(CFDataRef data) { return GDControllerPresetsStack(data).get() != nullptr; }

bool GDController::isResizeSettings(const QByteArray& data) {
  // Oversized bytes are turned away before they are copied into a CFData.
  if (data.isEmpty() || data.size() > GDStackSettings::kMaxArchiveBytes) return false;
  QVQtCF::Ref<CFDataRef> archive(QVQtCF::createData(data));
  return isResizeArchive(archive.get());
}

int GDController::copySettings() {
  QVRef<HMCopyPasteBuffer> buffer(HMCopyPasteBuffer::sharedInstanceAddRef());
  if (!buffer.get()) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  QVQtCF::Ref<CFDataRef> archive(createArchive());
  if (!archive.get()) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  buffer->setCopyOfSettings(archive.get());
  return 0;
}

CFDataRef GDController::createCopiedSettings() {
  QVRef<HMCopyPasteBuffer> buffer(HMCopyPasteBuffer::sharedInstanceAddRef());
  if (!buffer.get() || !buffer->hasCopy()) return nullptr;
  CFDataRef data = buffer->getCopyOfSettings();  // one reference
  // The caller owns what is returned, so a copy that belongs to another module has to be released
  // here before null is given back.
  if (data && !isResizeArchive(data)) {
    CFRelease(data);
    return nullptr;
  }
  return data;
}

bool GDController::canPasteSettings() {
  QVQtCF::Ref<CFDataRef> data(createCopiedSettings());
  return data.get() != nullptr;
}

// The archive is loaded into a stack of its own before anything is touched, so bad data leaves the
// photo, the pending settings and the undo steps as they were. The photo shown is then changed in
// memory and the others through one command, all inside a single macro.
int GDController::pasteSettings(const QString& text, CFDataRef archive, bool toOpen, const QStringList& ids,
                                QWidget* parent, int* skipped) {
  if (skipped) *skipped = 0;
  QVRef<GDStackCtrlr> source = GDControllerPresetsStack(archive);
  if (!source.get()) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  QStringList others;
  // Drops repeated ids and the photo shown, which is reached only through toOpen. With photo a
  // open, the ids a, b, b leave just b.
  for (const QString& id : ids)
    if (!(fOpen && id == fGuid) && !others.contains(id)) others.append(id);
  toOpen = toOpen && fOpen;
  // Leaving before the macro begins keeps an empty step off the undo stack.
  if (!toOpen && others.isEmpty()) return 0;
  // Every path from here must reach endMacro, so a failure is kept in result rather than returned
  // at once.
  fUndo.beginMacro(text);
  if (toOpen) {
    // The photo shown takes the settings bundle by bundle, so that its panes stay bound.
    for (const auto& [mine, theirs] : GDUndoCmdPaste::bundlePairs(*source.get(), *fStack.get())) {
      auto* command = new QVCoreStackCmdBundleChange(fStack.get(), QVCoreStackGroupFromBundle(mine), mine);
      // The state before the change must be captured ahead of reloadInfo, and the state after it
      // once the crop is back; otherwise undo or redo would restore the wrong settings. The
      // command is marked as applied because the bundle is changed directly here.
      command->loadOrigInfoFromBundle(mine);
      command->setAlreadyApplied(true);
      CFDictionaryRef info = theirs->createInfo();
      // Only the size bundle carries a crop, so the other bundles skip saving and restoring it.
      GDBundleDocumentSize* size = mine == fStack->documentSizeBundle() ? &bundle() : nullptr;
      const GDFilterCrop crop = size ? size->cropFilter() : GDFilterCrop();
      if (info) {
        mine->reloadInfo(info);
        CFRelease(info);
      }
      if (size) size->cropFilter() = crop;  // the crop stays the photo's
      command->loadInfoFromBundle(mine);
      fUndo.pushCommand(command);
    }
  }
  int result = 0;
  // The paste replaces what those photos held unapplied here: the store holds their settings now.
  for (const QString& id : others) fPending.remove(id);
  // These photos are not loaded in this controller, so a single command handles them all; its
  // result and skipped count are read after it has been pushed.
  if (!others.isEmpty()) {
    auto* paste = new GDUndoCmdPaste(archive, others, parent);
    fUndo.pushCommand(paste);
    result = paste->result();
    if (skipped) *skipped = paste->skipped();
  }
  fUndo.endMacro();
  return result;
}

// Snapshots the bundles, resets the stack, then snapshots them again, so each command holds both
// states. All present bundles are recorded whichever part is reset, and the macro makes them one
// step.
void GDController::resetPart(GDStackPart part) {
  if (part == GDStackPartNone) {
    QV_LOG_EVENT(1005);
    return;
  }
  QList<QVCoreStackBundle*> bundles{static_cast<QVCoreStackBundle*>(fStack->documentSizeBundle()),
                                    fStack->sharpeningBundle(), fStack->filmGrainBundle(), fStack->tilingBundle(),
                                    fStack->galleryWrapBundle()};
  // Absent bundles are removed before the commands are made, because the last loop pairs commands
  // and bundles by index.
  bundles.removeAll(nullptr);
  QList<QVCoreStackCmdBundleChange*> commands;
  for (QVCoreStackBundle* b : bundles) {
    auto* command = new QVCoreStackCmdBundleChange(fStack.get(), QVCoreStackGroupFromBundle(b), b);
    command->loadOrigInfoFromBundle(b);
    commands.append(command);
  }
  // Copied by value before the reset; the crop is put back unless everything is being reset.
  const GDFilterCrop crop = bundle().cropFilter();
  fStack->reset(part, false);
  if (part != GDStackPartAll) bundle().cropFilter() = crop;
  // A reset can leave a size of none. Filling it in before the second snapshot means redo brings
  // back the named size too: a 6000 x 4000 crop becomes 6000 x 4000 pixels.
  nameOwnSize(bundle());
  // Any part other than All and Size is named as an algorithm reset.
  const QString text = part == GDStackPartAll       ? tr("Reset All Settings")
                       : part == GDStackPartSize    ? tr("Reset Size")
                                                    : tr("Reset Algorithm");
  fUndo.beginMacro(text);
  for (int i = 0; i < commands.size(); ++i) {
    commands[i]->loadInfoFromBundle(bundles[i]);
    commands[i]->setAlreadyApplied(true);
    fUndo.pushCommand(commands[i]);
  }
  fUndo.endMacro();
}

QList<QPair<QString, QString>> GDController::presets() {
  QList<QPair<QString, QString>> out;
  QList<QVNDPresetWrapper*> records;
  // A service failure looks the same to the caller as having no presets: an empty list.
  if (QVNDService::sharedInstance()->getPresetsCopy(HMConstants::kQVKTZPluginIDResize, records) != 0) return out;
  for (QVNDPresetWrapper* record : records) {
    // The resize module's own: presets of other modules that name none are left out.
    if (record->usage() == QVNDPresetWrapper::kUsageFilterPreset &&
        record->pluginIDs() == QStringList{HMConstants::kQVKTZPluginIDResize})
      out.append({record->uuid(), record->name()});
    // The list holds one reference per record, given back whether or not the record was kept.
    record->Release();
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return QString::localeAwareCompare(a.second, b.second) < 0;
  });
  return out;
}

// Goes through pasteSettings with no other photos, so the preset lands on the photo shown as one
// step and leaves its crop alone. With no photo open it returns 0 and changes nothing.
int GDController::applyPreset(const QString& id) {
  QVNDPresetWrapper* record = nullptr;
  if (QVNDService::sharedInstance()->getPresetCopy(id, record) != 0 || !record) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Takes over the reference from the service, so every return below releases it.
  QVRef<QVNDPresetWrapper> held(record);
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(held->data()));
  if (!isResizeArchive(data.get())) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  return pasteSettings(QStringLiteral("Replace Preset '%1'").arg(held->name()), data.get(), true, {}, nullptr);
}

// The uuid is fixed, so later calls find the category made by the first one instead of adding
// another.
QString GDController::presetCategory() {
  QVNDService* service = QVNDService::sharedInstance();
  const QString uuid = QString::fromLatin1(kGDControllerPresetCategory);
  QVNDPresetCategory* found = nullptr;
  // Whether a category came back decides what follows, not the return code; its reference is
  // released at once because only the uuid is needed.
  service->getCategoryCopy(QVNDPresetCategory::kUsagePreset, uuid, HMConstants::kQVKTZPluginIDResize, found);
  if (found) {
    found->Release();
    return uuid;
  }
  QVRef<QVNDPresetCategory> made(new QVNDPresetCategory());
  made->setUsage(QVNDPresetCategory::kUsagePreset);
  made->setUuid(uuid);
  made->setName(tr("My Resize Presets"));
  made->setPluginIDs({HMConstants::kQVKTZPluginIDResize});
  if (int err = service->saveCategory(made.get(), QString())) {
    QV_LOG_EVENT(err);
    return QString();
  }
  return uuid;
}

// The archive and category are secured before the command exists, so a failure in either adds no
// undo step. The name is stored trimmed, and one made only of spaces counts as empty.
int GDController::saveAsPreset(const QString& name, QString* outID) {
  if (name.trimmed().isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVQtCF::Ref<CFDataRef> archive(createArchive());
  if (!archive.get()) return 1002;
  const QString category = presetCategory();
  if (category.isEmpty()) return 1003;
  auto* command = new QVNDUndoCmdSaveSettings(name.trimmed(), {HMConstants::kQVKTZPluginIDResize}, category,
                                              QVQtCF::toByteArray(archive.get()), QString());
  fUndo.pushCommand(command);
  // The id is handed out even when the save failed, so the caller should go by the return code.
  if (outID) *outID = command->presetID();
  return command->result();
}

// Saves straight through the service and pushes no undo step, unlike saveAsPreset. Only the
// preset's data is replaced; its name and category are not set here.
int GDController::updatePreset(const QString& id) {
  QVNDPresetWrapper* record = nullptr;
  if (QVNDService::sharedInstance()->getPresetCopy(id, record) != 0 || !record) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVRef<QVNDPresetWrapper> held(record);
  QVQtCF::Ref<CFDataRef> archive(createArchive());
  if (!archive.get()) return 1002;
  held->setData(QVQtCF::toByteArray(archive.get()));
  if (int err = QVNDService::sharedInstance()->savePreset(held.get(), true, QString())) {
    QV_LOG_EVENT(err);
    return err;
  }
  return 0;
}
