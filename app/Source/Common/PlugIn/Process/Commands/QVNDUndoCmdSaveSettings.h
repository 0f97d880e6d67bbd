// The save of a photo's settings as a new preset of the preset store, as one undo step ("Save
// Preset '%1'"): redo stores the preset, undo takes it away again.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUndoCommand>

#include <functional>

class QVNDUndoCmdSaveSettings : public QUndoCommand {
 public:
  // The preset's name, the modules it is for, its category's uuid, its settings archive and a
  // text of the save dialog's (kept with the preset as its description).
  QVNDUndoCmdSaveSettings(const QString& name, const QStringList& pluginIDs, const QString& categoryUuid,
                          const QByteArray& settings, const QString& text);

  void redo() override;
  void undo() override;

  // The preset's uuid (made once: redo stores the same preset again).
  const QString& presetID() const { return fPresetID; }
  // The settings service's answer to the last redo or undo.
  int result() const { return fResult; }
  // Called after each redo and undo that changed the store (the preset browser lists it again).
  void setStoreChanged(std::function<void()> changed) { fStoreChanged = std::move(changed); }

 private:
  QString fName, fCategory, fText, fPresetID;
  QStringList fPluginIDs;
  QByteArray fSettings;
  int fResult = 0;
  std::function<void()> fStoreChanged;
};
