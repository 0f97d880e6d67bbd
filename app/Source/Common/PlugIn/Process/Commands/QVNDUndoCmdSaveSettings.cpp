// The save of settings as a preset, undoable.
#include "QVNDUndoCmdSaveSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QUuid>

#include "PCEditDocsLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

// The uuid is drawn here and not in redo, so undo can find the preset by it, and a redo after an
// undo keeps the id presetID() already gave out.
QVNDUndoCmdSaveSettings::QVNDUndoCmdSaveSettings(const QString& name, const QStringList& pluginIDs,
                                                 const QString& categoryUuid, const QByteArray& settings,
                                                 const QString& text)
    : fName(name),
      fCategory(categoryUuid),
      fText(text),
      fPresetID(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      fPluginIDs(pluginIDs),
      fSettings(settings) {
  setText(QCoreApplication::translate("QVNDUndoCmdSaveSettings", "Save Preset '%1'").arg(name));
}

// QUndoStack runs this on push, so the first save happens here too. It returns nothing, so a
// failure shows only in result().
void QVNDUndoCmdSaveSettings::redo() {
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) {
    fResult = 1063;
    PC_LOG_FAILURE(fResult);
    return;
  }
  QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(fSettings, QString()));
  preset->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  preset->setUuid(fPresetID);
  preset->setName(fName);
  preset->setPluginIDs(fPluginIDs);
  preset->setCategories({fCategory});
  // Taken anew at each redo: a preset stored again after an undo carries the later time.
  preset->setCreationDate(QDateTime::currentDateTimeUtc());
  fResult = service->savePreset(preset.get(), true, fText);
  PC_LOG_FAILURE(fResult);
  if (fResult == 0 && fStoreChanged) fStoreChanged();
}

// Does not check whether the last redo succeeded; the delete's code, or 1063 without a service,
// replaces redo's in fResult.
void QVNDUndoCmdSaveSettings::undo() {
  QVNDService* service = QVNDService::sharedInstance();
  fResult = service ? service->deletePreset(fPresetID, false, fCategory) : 1063;
  PC_LOG_FAILURE(fResult);
  if (fResult == 0 && fStoreChanged) fStoreChanged();
}
